#include "history_rules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace skarbo {

namespace {

// The moment of an entry's frop in `zone`. The date comes from a file anyone
// could have written: a finite number of any size. It is clamped to about
// thirty thousand years around 1970 so the conversion to milliseconds stays
// defined and QDateTime stays valid.
qint64 millisecondsOf(double date) {
    constexpr double kLimitMs = 1e15;
    double ms = std::floor((date + kReferenceDateOffset) * 1000.0);
    if (!std::isfinite(ms)) ms = ms < 0 ? -kLimitMs : kLimitMs;
    ms = std::clamp(ms, -kLimitMs, kLimitMs);
    return static_cast<qint64>(ms);
}

QDateTime dateTimeOf(double date, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(millisecondsOf(date), zone);
}

QDateTime entryDateTime(const FropHistoryEntry& entry, const QTimeZone& zone) { return dateTimeOf(entry.date, zone); }

// The locale's date format with an abbreviated month and no weekday. Qt has
// no such "medium" style, so it is derived from the long one ("dddd, MMMM d,
// yyyy" in US English becomes "MMM d, yyyy"); a long format that does not
// reduce to something with a day and a year falls back to the short one.
QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression leadingWeekday(QStringLiteral(R"(^\s*dddd[\s,]*)"));
    static const QRegularExpression otherWeekday(QStringLiteral(R"([\s,]*dddd)"));
    format.remove(leadingWeekday);
    format.remove(otherWeekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    format = format.trimmed();
    if (!format.contains(QLatin1Char('d')) || !format.contains(QLatin1Char('y')))
        return locale.dateFormat(QLocale::ShortFormat);
    return format;
}

// The locale's short time format without seconds or a time zone. Most
// locales' short format is hour and minute already; the C locale's, which a
// session without a language setting gets, carries seconds ("HH:mm:ss").
QString hourMinuteFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral(R"([:.,]?s{1,2}(?:[.,]z{1,3})?)"));
    static const QRegularExpression zone(QStringLiteral(R"(\s*t+)"));
    format.remove(seconds);
    format.remove(zone);
    return format.trimmed();
}

}  // namespace

QDate entryDay(const FropHistoryEntry& entry, const QTimeZone& zone) { return entryDateTime(entry, zone).date(); }

QDate dayOf(double date, const QTimeZone& zone) { return dateTimeOf(date, zone).date(); }

QDate DayOfDate::operator()(double date) {
    const qint64 ms = millisecondsOf(date);
    if (ms >= first_ && ms <= last_) return day_;
    day_ = QDateTime::fromMSecsSinceEpoch(ms, zone_).date();
    const QDateTime start = day_.startOfDay(zone_);
    const QDateTime end = day_.endOfDay(zone_);
    first_ = start.isValid() ? start.toMSecsSinceEpoch() : ms;
    last_ = end.isValid() ? end.toMSecsSinceEpoch() : ms;
    // Only a day whose bounds hold the moment tells the next ones.
    if (ms < first_ || ms > last_) first_ = last_ = ms;
    return day_;
}

std::vector<HistoryDay> groupByDay(const std::vector<FropHistoryEntry>& visible, const QTimeZone& zone) {
    std::vector<HistoryDay> days;
    for (const FropHistoryEntry& entry : visible) {
        const QDate day = entryDay(entry, zone);
        auto found = std::find_if(days.begin(), days.end(), [&](const HistoryDay& d) { return d.day == day; });
        if (found == days.end()) {
            days.push_back(HistoryDay{day, {}});
            found = days.end() - 1;
        }
        found->entries.push_back(entry);
    }
    // The entries come newest first, so the days usually do too; the sort
    // covers a clock that was set back between two frops.
    std::stable_sort(days.begin(), days.end(), [](const HistoryDay& a, const HistoryDay& b) { return a.day > b.day; });
    return days;
}

QString dateLabel(QDate day, QDate today, const QLocale& locale) {
    if (day == today) return QCoreApplication::translate("FropHistory", "Today");
    if (day == today.addDays(-1)) return QCoreApplication::translate("FropHistory", "Yesterday");
    return locale.toString(day, abbreviatedDateFormat(locale));
}

QString timeOfDayText(const FropHistoryEntry& entry, const QTimeZone& zone, const QLocale& locale) {
    return timeOfDayText(entry.date, zone, locale);
}

QString timeOfDayText(double date, const QTimeZone& zone, const QLocale& locale) {
    return locale.toString(dateTimeOf(date, zone).time(), hourMinuteFormat(locale));
}

QString headerDateText(const FropHistoryEntry& entry, const QTimeZone& zone, const QLocale& locale) {
    const QDateTime moment = entryDateTime(entry, zone);
    // Date and time joined by a space, as QLocale joins its own date-time formats.
    return locale.toString(moment.date(), abbreviatedDateFormat(locale)) + QLatin1Char(' ') +
           locale.toString(moment.time(), hourMinuteFormat(locale));
}

std::optional<host::Uuid> ruleSelectedFrop(const std::optional<host::Uuid>& current,
                                           const std::vector<host::Uuid>& visibleIds) {
    if (current && std::find(visibleIds.begin(), visibleIds.end(), *current) != visibleIds.end()) return current;
    if (visibleIds.empty()) return std::nullopt;
    return visibleIds.front();
}

std::optional<std::string> ruleSelectedFile(const std::optional<std::string>& current,
                                            const std::vector<std::string>& paths) {
    if (current && std::find(paths.begin(), paths.end(), *current) != paths.end()) return current;
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

HistoryWindowState historyWindowState(bool hasLoadError, bool hasSnapshot, bool snapshotIsEmpty) {
    if (hasLoadError) return HistoryWindowState::loadFailed;
    if (!hasSnapshot) return HistoryWindowState::loading;
    if (snapshotIsEmpty) return HistoryWindowState::empty;
    return HistoryWindowState::list;
}

QString unreadableNotice(std::int64_t count) {
    if (count <= 0) return {};
    const QString digits = QString::number(count);
    return count == 1 ? QCoreApplication::translate("FropHistory", "%1 history entry could not be read.").arg(digits)
                      : QCoreApplication::translate("FropHistory", "%1 history entries could not be read.").arg(digits);
}

}  // namespace skarbo
