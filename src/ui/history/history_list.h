#pragma once
// The History window's list of entries, compact enough for a history of
// hundreds of thousands: per entry only what the sidebar shows, its day,
// where its file is and its search key. The whole entry is read again from
// its file when it is selected. A list never changes once made: a load makes
// a new one, and a search makes a view of one (the entries it keeps and the
// sidebar's rows), so both can be made on a worker and handed over whole.
#include <QDate>
#include <QTimeZone>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frop/frop_history.h"
#include "frop/history_search.h"

namespace skarbo {

struct HistoryListEntry {
    host::Uuid id;
    double date = 0;
    std::int32_t day = 0;      // the Julian day of the frop in the local time zone
    std::uint32_t order = 0;   // the file's place in the folder's listing
    AppFormat format = AppFormat::bundle;
    bool hasBundleIdentifier = false;
    std::string appName;
    std::string bundleIdentifier;
    // The entry's file in the list's folder; empty for "<ID>.json".
    std::string fileName;
    HistorySearchKey key;

    QDate calendarDay() const { return QDate::fromJulianDay(day); }
};

// The compact form of `entry`, from the file `fileName` (empty for its own
// name), on the day `day`.
HistoryListEntry listEntryOf(const FropHistoryEntry& entry, std::string fileName, std::uint32_t order, QDate day);

struct HistoryList {
    // The folder the entries were read from; empty when a loader handed the
    // entries themselves, which are then kept in `whole`.
    std::string folder;
    std::vector<HistoryListEntry> entries;  // newest first, equal dates in listing order
    std::vector<FropHistoryEntry> whole;    // beside `entries`, when there is no folder
    std::vector<std::uint32_t> byId;        // indices of `entries` in the order of their ids
    std::int64_t unreadableCount = 0;
    // False for the first rows of a load still reading the others.
    bool complete = true;

    std::optional<std::uint32_t> indexOf(const host::Uuid& id) const;
    // The entry at `index` as stored: read again from its file, where it
    // must still hold that entry. Nothing when it does not any more.
    std::optional<FropHistoryEntry> wholeEntry(std::uint32_t index) const;
};

// Sorts the list's entries newest first and indexes them by id.
void finish(HistoryList& list);

// A list made from a loaded snapshot (the entries kept whole).
std::shared_ptr<const HistoryList> listOf(FropHistory::Snapshot snapshot, const QTimeZone& zone);

// For tests: how much a load reads before it shows the first rows.
struct HistoryListSeams {
    std::size_t firstRows = 400;
};

// Reads the history folder `folder` (empty for the user's), most recently
// written files first: the first `seams.firstRows` of them make a list
// handed to `publish` (marked incomplete) as soon as it is read, when it
// holds an entry; the whole list follows when every file is read. Stops
// early when `publish` returns false or `cancelled` is set. Throws what
// FropHistory::load throws.
void loadHistoryList(const std::string& folder, const QTimeZone& zone, const std::atomic<bool>& cancelled,
                     const std::function<bool(std::shared_ptr<const HistoryList>)>& publish,
                     const HistoryListSeams& seams = {});

// What a search leaves of a list, and the sidebar's rows for it: the title
// of each day, then its entries.
struct HistoryListView {
    std::shared_ptr<const HistoryList> list;
    std::string needle;                   // the trimmed query
    std::vector<std::uint32_t> visible;   // the entries kept, newest first
    // Per sidebar row: an entry's index, or for a day's title -1 minus the
    // index of the day's first entry.
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> rowOfEntry;  // per entry of the list: its row, -1 when not kept

    bool isHeader(std::size_t row) const { return rows[row] < 0; }
    const HistoryListEntry& entryAt(std::size_t row) const {
        const std::int32_t value = rows[row];
        return list->entries[static_cast<std::size_t>(value < 0 ? -1 - value : value)];
    }
};

// The view of `list` for `query`. `narrower` may be an earlier view of the
// same list: when its needle is part of the new one, the plain entries it
// dropped are not searched again. Nothing when `cancelled` was set meanwhile.
std::optional<HistoryListView> searchList(const std::shared_ptr<const HistoryList>& list, std::string_view query,
                                          const HistoryListView* narrower = nullptr,
                                          const std::atomic<bool>* cancelled = nullptr);

}  // namespace skarbo
