// The History window's rules that need no window: days, titles, selection,
// the window's state and the unreadable notice.
#include <QDateTime>
#include <vector>
#include <QTest>

#include "frop/history_entry.h"
#include "ui/history/history_rules.h"

using namespace skarbo;

namespace {

// Half an hour off a whole hour, so a day taken in UTC or in whole hours
// lands on the wrong side of midnight.
const QTimeZone kZone(5 * 3600 + 1800);

double referenceSeconds(const QDateTime& moment) {
    return static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
}

FropHistoryEntry entryAt(const char* appName, QDate day, QTime time) {
    FropHistoryEntry entry;
    entry.id = host::Uuid::random();
    entry.appName = appName;
    entry.date = referenceSeconds(QDateTime(day, time, kZone));
    return entry;
}

QStringList namesOf(const HistoryDay& day) {
    QStringList names;
    for (const auto& entry : day.entries) names << QString::fromStdString(entry.appName);
    return names;
}

host::Uuid idFrom(const char* text) { return *host::Uuid::fromString(text); }

}  // namespace

class HistoryRulesTest : public QObject {
    Q_OBJECT

private slots:
    // 23:59 and 00:01 of the next local day are two days, the later first;
    // in UTC both moments fall on the same day.
    void minutesAroundMidnightAreTwoDays() {
        const QDate day(2026, 12, 10);
        const auto late = entryAt("Late", day, QTime(23, 59));
        const auto early = entryAt("Early", day.addDays(1), QTime(0, 1));
        QCOMPARE(entryDay(late, kZone), day);
        QCOMPARE(entryDay(early, kZone), day.addDays(1));

        const auto days = groupByDay({early, late}, kZone);
        QCOMPARE(days.size(), 2u);
        QCOMPARE(days[0].day, day.addDays(1));
        QCOMPARE(namesOf(days[0]), QStringList{"Early"});
        QCOMPARE(days[1].day, day);
        QCOMPARE(namesOf(days[1]), QStringList{"Late"});
    }

    // Entries keep their order inside a day (equal times included); days
    // come latest first even when a clock set back put an older day first.
    void groupsKeepEntryOrderAndPutLaterDaysFirst() {
        const QDate day(2026, 3, 1);
        const auto days = groupByDay(
            {
                entryAt("A", day, QTime(9, 0)),
                entryAt("Older", day.addDays(-3), QTime(12, 0)),
                entryAt("B", day, QTime(10, 0)),
                entryAt("C", day, QTime(10, 0)),
                entryAt("Newest", day.addDays(2), QTime(1, 0)),
            },
            kZone);
        QCOMPARE(days.size(), 3u);
        QCOMPARE(days[0].day, day.addDays(2));
        QCOMPARE(days[1].day, day);
        QCOMPARE(namesOf(days[1]), (QStringList{"A", "B", "C"}));
        QCOMPARE(days[2].day, day.addDays(-3));
        QVERIFY(groupByDay({}, kZone).empty());
    }

    // A date anyone could have written into a file, however far off, still
    // gives a day and texts.
    void farOffDatesStayUsable() {
        for (double date : {1e300, -1e300, 0.0}) {
            FropHistoryEntry entry;
            entry.date = date;
            QVERIFY(entryDay(entry, kZone).isValid());
            QVERIFY(!timeOfDayText(entry, kZone, QLocale::c()).isEmpty());
        }
    }

    // The remembered day gives what the conversion of each date gives, in
    // zones with summer time (a day of 23 and one of 25 hours) and without,
    // for dates in runs and back and forth across midnights.
    void daysOfManyDates() {
        for (const QTimeZone& zone : {QTimeZone("Europe/Warsaw"), QTimeZone("America/Sao_Paulo"), kZone}) {
            QVERIFY(zone.isValid());
            DayOfDate days(zone);
            // 2024-03-30 00:00 UTC in seconds since 2001 and on, every 20
            // minutes for three days; then the same moments again in a
            // shuffled order.
            const double start = 733017600.0;
            std::vector<double> dates;
            for (int step = 0; step < 3 * 72; ++step) dates.push_back(start + step * 1200.0 + (step % 7) * 0.25);
            for (int step = 0; step < 3 * 72; step += 5) dates.push_back(start + ((step * 37) % 216) * 1200.0 - 0.001);
            dates.push_back(1e300);
            dates.push_back(-1e300);
            for (const double date : dates)
                QCOMPARE(days(date), dayOf(date, zone));
        }
    }

    void dateLabels_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("label");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("today") << QDate(2026, 12, 11) << QDate(2026, 12, 11) << us << "Today";
        QTest::newRow("yesterday") << QDate(2026, 12, 10) << QDate(2026, 12, 11) << us << "Yesterday";
        QTest::newRow("yesterday across a year") << QDate(2026, 12, 31) << QDate(2027, 1, 1) << us << "Yesterday";
        QTest::newRow("two days ago") << QDate(2026, 12, 9) << QDate(2026, 12, 11) << us << "Dec 9, 2026";
        QTest::newRow("a later day") << QDate(2026, 12, 12) << QDate(2026, 12, 11) << us << "Dec 12, 2026";
        QTest::newRow("german") << QDate(2026, 3, 2) << QDate(2026, 12, 11) << german << "2. März 2026";
    }

    // "Today", "Yesterday", else the date with an abbreviated month and no weekday.
    void dateLabels() {
        QFETCH(QDate, day);
        QFETCH(QDate, today);
        QFETCH(QLocale, locale);
        QFETCH(QString, label);
        QCOMPARE(dateLabel(day, today, locale), label);
    }

    // The row's time and the header's date and time are taken in the given zone.
    void timesAreLocalToTheZone() {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const auto entry = entryAt("A", QDate(2026, 12, 10), QTime(23, 59));
        const QString time = timeOfDayText(entry, kZone, us);
        QVERIFY2(time.startsWith("11:59") && time.endsWith("PM"), qPrintable(time));
        const QString header = headerDateText(entry, kZone, us);
        QVERIFY2(header.startsWith("Dec 10, 2026 11:59") && header.endsWith("PM"), qPrintable(header));
    }

    // Hour and minute only, whatever the locale's short format carries.
    void timesShowHourAndMinute_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("C (seconds in its short format)") << QLocale::c() << "23:59";
        QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << "23:59";
        QTest::newRow("british") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "23:59";
    }
    void timesShowHourAndMinute() {
        QFETCH(QLocale, locale);
        QFETCH(QString, time);
        const auto entry = entryAt("A", QDate(2026, 12, 10), QTime(23, 59, 7));
        QCOMPARE(timeOfDayText(entry, kZone, locale), time);
        QVERIFY2(headerDateText(entry, kZone, locale).endsWith(" " + time),
                 qPrintable(headerDateText(entry, kZone, locale)));
    }

    void entrySelection_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("selected");
        const QString a = "AAAAAAAA-0000-4000-8000-000000000000";
        const QString b = "BBBBBBBB-0000-4000-8000-000000000000";
        const QString c = "CCCCCCCC-0000-4000-8000-000000000000";
        QTest::newRow("kept when visible") << b << QStringList{a, b} << b;
        QTest::newRow("first when hidden") << c << QStringList{a, b} << a;
        QTest::newRow("first when none") << QString() << QStringList{b, a} << b;
        QTest::newRow("absent when nothing is visible") << a << QStringList{} << QString();
        QTest::newRow("none stays none") << QString() << QStringList{} << QString();
    }

    void entrySelection() {
        QFETCH(QString, current);
        QFETCH(QStringList, visible);
        QFETCH(QString, selected);
        std::vector<host::Uuid> ids;
        for (const QString& id : visible) ids.push_back(idFrom(qPrintable(id)));
        const std::optional<host::Uuid> from =
            current.isEmpty() ? std::nullopt : std::optional(idFrom(qPrintable(current)));
        const auto result = ruleSelectedFrop(from, ids);
        QCOMPARE(result ? QString::fromStdString(result->toString()) : QString(), selected);
    }

    void itemSelection_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("selected");
        QTest::newRow("kept when listed") << "/b" << QStringList{"/a", "/b"} << "/b";
        QTest::newRow("first when not listed") << "/c" << QStringList{"/a", "/b"} << "/a";
        QTest::newRow("first when none") << QString() << QStringList{"/b", "/a"} << "/b";
        QTest::newRow("absent without items") << "/a" << QStringList{} << QString();
        // A path differing only in letter case is another item.
        QTest::newRow("exact comparison") << "/A" << QStringList{"/b", "/a"} << "/b";
    }

    void itemSelection() {
        QFETCH(QString, current);
        QFETCH(QStringList, paths);
        QFETCH(QString, selected);
        std::vector<std::string> list;
        for (const QString& path : paths) list.push_back(path.toStdString());
        const std::optional<std::string> from = current.isEmpty() ? std::nullopt : std::optional(current.toStdString());
        const auto result = ruleSelectedFile(from, list);
        QCOMPARE(result ? QString::fromStdString(*result) : QString(), selected);
    }

    void windowState_data() {
        QTest::addColumn<bool>("hasLoadError");
        QTest::addColumn<bool>("hasSnapshot");
        QTest::addColumn<bool>("snapshotIsEmpty");
        QTest::addColumn<int>("state");
        using S = HistoryWindowState;
        QTest::newRow("error before any snapshot") << true << false << true << int(S::loadFailed);
        QTest::newRow("error wins over an old list") << true << true << false << int(S::loadFailed);
        QTest::newRow("error wins over an old empty history") << true << true << true << int(S::loadFailed);
        QTest::newRow("first load running") << false << false << true << int(S::loading);
        QTest::newRow("empty history") << false << true << true << int(S::empty);
        QTest::newRow("list") << false << true << false << int(S::list);
    }

    void windowState() {
        QFETCH(bool, hasLoadError);
        QFETCH(bool, hasSnapshot);
        QFETCH(bool, snapshotIsEmpty);
        QFETCH(int, state);
        QCOMPARE(int(historyWindowState(hasLoadError, hasSnapshot, snapshotIsEmpty)), state);
    }

    void unreadableNotices() {
        QCOMPARE(unreadableNotice(0), QString());
        QCOMPARE(unreadableNotice(1), QStringLiteral("1 history entry could not be read."));
        QCOMPARE(unreadableNotice(3), QStringLiteral("3 history entries could not be read."));
        QCOMPARE(unreadableNotice(12345), QStringLiteral("12345 history entries could not be read."));
    }
};

QTEST_GUILESS_MAIN(HistoryRulesTest)
#include "history_rules_test.moc"
