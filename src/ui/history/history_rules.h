#pragma once
// The History window's rules that need no window: grouping by day, the day
// titles, the two selection rules, the choice of what the window shows and
// the texts built from an entry. Each is a plain function of its arguments so
// it can be checked without a display.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frop/history_entry.h"

namespace skarbo {

// The visible entries of one calendar day, in the order they were given.
struct HistoryDay {
    QDate day;
    std::vector<FropHistoryEntry> entries;
};

// The calendar day (in `zone`) on which an entry's frop began.
QDate entryDay(const FropHistoryEntry& entry, const QTimeZone& zone);
// The same for a frop's stored date.
QDate dayOf(double date, const QTimeZone& zone);

// The days of many dates in one zone, each found once: a date within the
// day found last is told by its moment alone. Converting a moment to a day
// in a time zone costs microseconds, and a history's dates come in runs.
class DayOfDate {
public:
    explicit DayOfDate(QTimeZone zone) : zone_(std::move(zone)) {}
    QDate operator()(double date);

private:
    QTimeZone zone_;
    qint64 first_ = 1;  // the moments of the day found last, in milliseconds
    qint64 last_ = 0;
    QDate day_;
};

// The entries grouped by their day in `zone`, later days first; inside a
// day the entries keep their order.
std::vector<HistoryDay> groupByDay(const std::vector<FropHistoryEntry>& visible, const QTimeZone& zone);

// The title of a day's section: "Today", "Yesterday", otherwise the date in
// the locale's abbreviated format without a time.
QString dateLabel(QDate day, QDate today, const QLocale& locale);

// The time of day of an entry's frop in the row under its name: hour and
// minute in the locale's short time format.
QString timeOfDayText(const FropHistoryEntry& entry, const QTimeZone& zone, const QLocale& locale);
QString timeOfDayText(double date, const QTimeZone& zone, const QLocale& locale);

// The date and time in the detail's header: year, abbreviated month, day,
// hour and minute in the locale's formats.
QString headerDateText(const FropHistoryEntry& entry, const QTimeZone& zone, const QLocale& locale);

// The entry selection rule: keeps `current` when it is among `visibleIds`,
// otherwise picks the first of them (absent when there are none).
std::optional<host::Uuid> ruleSelectedFrop(const std::optional<host::Uuid>& current,
                                           const std::vector<host::Uuid>& visibleIds);

// The item selection rule: keeps `current` when it is among `paths` (the
// selected entry's original paths), otherwise picks the first (absent when
// there are none).
std::optional<std::string> ruleSelectedFile(const std::optional<std::string>& current,
                                            const std::vector<std::string>& paths);

// What the window shows, tested in this order: a failed load, the first
// load still running, an empty history, the list.
enum class HistoryWindowState { loadFailed, loading, empty, list };
HistoryWindowState historyWindowState(bool hasLoadError, bool hasSnapshot, bool snapshotIsEmpty);

// "1 history entry could not be read." / "N history entries could not be
// read."; empty for 0.
QString unreadableNotice(std::int64_t count);

}  // namespace skarbo
