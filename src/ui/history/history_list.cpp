/*
 * Turns history entries, read from files or handed over as a snapshot, into a compact list sorted
 * newest first, and turns a query on such a list into sidebar rows. Both ways of building a list
 * make compact entries first and then run the sort that also builds the id index; looking up an id
 * and grouping by day depend on that step having run. A search leaves the list untouched and
 * records its result as indices into it, so a view is meaningful only together with the list it
 * was made from.
 */
#include "history_list.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>
#include <utility>

#include "history_rules.h"
#include "frop/history_codec.h"
#include "host/fs/file_status.h"
#include "host/fs/io.h"
#include "host/text/plain_search.h"

namespace skarbo {

namespace {

std::string ownFileName(const host::Uuid& id) { return id.toString() + ".json"; }

// The result points into `path`, so it must be copied before that string goes away. "/a/b.json"
// gives "b.json"; a path without a slash is returned whole.
std::string_view nameOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<FropHistoryEntry> readEntry(const std::string& path) {
    const auto bytes = host::readWholeFile(path);
    if (!bytes) return std::nullopt;
    return decodeHistoryEntry(*bytes);
}

// Whether the search was given up for a newer one; checked now and then.
bool isCancelled(const std::atomic<bool>* cancelled) {
    // Relaxed order is enough because the flag announces no other data. A null pointer means the
    // search cannot be given up.
    return cancelled != nullptr && cancelled->load(std::memory_order_relaxed);
}

}  // namespace

HistoryListEntry listEntryOf(const FropHistoryEntry& entry, std::string fileName, std::uint32_t order, QDate day) {
    HistoryListEntry compact;
    compact.id = entry.id;
    compact.date = entry.date;
    compact.day = static_cast<std::int32_t>(day.toJulianDay());
    compact.order = order;
    compact.format = entry.format;
    compact.hasBundleIdentifier = entry.bundleIdentifier.has_value();
    compact.appName = entry.appName;
    if (entry.bundleIdentifier) compact.bundleIdentifier = *entry.bundleIdentifier;
    // The name is kept just when it cannot be rebuilt from the id, which spares a string per
    // entry; wholeEntry() rebuilds it when this field is empty. The empty name listOf() passes
    // stays empty here.
    if (fileName != ownFileName(entry.id)) compact.fileName = std::move(fileName);
    compact.key = searchKeyOf(entry);
    compact.key.text.shrink_to_fit();
    return compact;
}

std::optional<std::uint32_t> HistoryList::indexOf(const host::Uuid& id) const {
    // Compares id bytes exactly as finish() does when it sorts `byId`; a different order there
    // would break this binary search. It stops at the first id not less than the wanted one, so
    // equality is still checked below.
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [this](std::uint32_t index, const host::Uuid& wanted) {
                                            return entries[index].id.bytes < wanted.bytes;
                                        });
    if (found == byId.end() || entries[*found].id != id) return std::nullopt;
    return *found;
}

std::optional<FropHistoryEntry> HistoryList::wholeEntry(std::uint32_t index) const {
    if (index >= entries.size()) return std::nullopt;
    if (folder.empty()) return index < whole.size() ? std::optional(whole[index]) : std::nullopt;
    const HistoryListEntry& compact = entries[index];
    auto entry = readEntry(folder + "/" + (compact.fileName.empty() ? ownFileName(compact.id) : compact.fileName));
    // The file may have been removed or rewritten since the load, so its id is compared before the
    // entry is given out.
    if (!entry || entry->id != compact.id) return std::nullopt;
    return entry;
}

void finish(HistoryList& list) {
    // Newest first; equal dates keep the listing's order, as the store's
    // load sorts them.
    std::vector<std::uint32_t> order(list.entries.size());
    std::iota(order.begin(), order.end(), 0u);
    // Indices are sorted rather than entries, so that the same order can be applied to `whole`
    // too. The `order` field settles equal dates, since std::sort is not stable and a folder load
    // adds its entries by file age, not in listing order.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const HistoryListEntry& x = list.entries[a];
        const HistoryListEntry& y = list.entries[b];
        if (x.date != y.date) return x.date > y.date;
        return x.order < y.order;
    });
    std::vector<HistoryListEntry> sorted;
    sorted.reserve(order.size());
    for (const std::uint32_t index : order) sorted.push_back(std::move(list.entries[index]));
    list.entries = std::move(sorted);
    // `whole` must stay parallel to `entries`, as wholeEntry() uses one index for both.
    if (!list.whole.empty()) {
        std::vector<FropHistoryEntry> whole;
        whole.reserve(order.size());
        for (const std::uint32_t index : order) whole.push_back(std::move(list.whole[index]));
        list.whole = std::move(whole);
    }
    // Built last because it holds positions in the sorted entries.
    list.byId.resize(list.entries.size());
    std::iota(list.byId.begin(), list.byId.end(), 0u);
    std::sort(list.byId.begin(), list.byId.end(),
              [&](std::uint32_t a, std::uint32_t b) { return list.entries[a].id.bytes < list.entries[b].id.bytes; });
}

std::shared_ptr<const HistoryList> listOf(FropHistory::Snapshot snapshot, const QTimeZone& zone) {
    auto list = std::make_shared<HistoryList>();
    list->unreadableCount = snapshot.unreadableCount;
    list->entries.reserve(snapshot.entries.size());
    std::uint32_t order = 0;
    DayOfDate dayOf(zone);
    for (const FropHistoryEntry& entry : snapshot.entries)
        list->entries.push_back(listEntryOf(entry, {}, order++, dayOf(entry.date)));
    // Moved after the loop, which still reads these entries. `folder` stays empty, which sends
    // wholeEntry() to `whole`.
    list->whole = std::move(snapshot.entries);
    finish(*list);
    return list;
}

void loadHistoryList(const std::string& folder, const QTimeZone& zone, const std::atomic<bool>& cancelled,
                     const std::function<bool(std::shared_ptr<const HistoryList>)>& publish,
                     const HistoryListSeams& seams) {
    const FropHistory history = folder.empty() ? FropHistory() : FropHistory(folder);
    const std::vector<std::string> files = history.entryFiles();

    // The files written last hold the newest frops (a put back rewrites an
    // older one, which then only sorts into place): they are read first, so
    // the first rows shown are almost always the top of the whole list.
    std::vector<std::pair<std::int64_t, std::uint32_t>> byAge;
    byAge.reserve(files.size());
    for (std::uint32_t i = 0; i < files.size(); ++i) {
        const auto stamp = host::contentStamp(files[i]);
        // A file without a stamp counts as age 0 and so comes after those with a later time, but
        // it is still read.
        byAge.emplace_back(stamp ? stamp->modifiedNanoseconds : 0, i);
        if (i % 4096 == 0 && cancelled) return;
    }
    std::stable_sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    HistoryList list;
    list.folder = history.directory;
    DayOfDate dayOf(zone);
    list.entries.reserve(files.size());
    bool shownFirst = false;
    for (std::size_t n = 0; n < byAge.size(); ++n) {
        if (n % 256 == 0 && cancelled) return;
        const std::uint32_t index = byAge[n].second;
        const auto entry = readEntry(files[index]);
        if (!entry) {
            ++list.unreadableCount;
        } else {
            list.entries.push_back(
                listEntryOf(*entry, std::string(nameOf(files[index])), index, dayOf(entry->date)));
        }
        // Counts files read, unreadable ones included. With 400 first rows and 1000 files this
        // fires after the 400th; with exactly 400 files it does not, as the whole list follows at
        // once.
        if (!shownFirst && n + 1 == seams.firstRows && n + 1 < byAge.size() && !list.entries.empty()) {
            shownFirst = true;
            auto first = std::make_shared<HistoryList>();
            first->folder = list.folder;
            // Copied, not moved, because `list` goes on collecting.
            first->entries = list.entries;
            first->unreadableCount = list.unreadableCount;
            first->complete = false;
            finish(*first);
            if (!publish(std::move(first))) return;
        }
    }
    if (cancelled) return;
    finish(list);
    publish(std::make_shared<const HistoryList>(std::move(list)));
}

std::optional<HistoryListView> searchList(const std::shared_ptr<const HistoryList>& list, std::string_view query,
                                          const HistoryListView* narrower, const std::atomic<bool>* cancelled) {
    HistoryListView view;
    view.list = list;
    const HistoryQuery search(query);
    view.needle = search.needle();
    const std::size_t count = list->entries.size();
    if (search.empty()) {
        view.visible.resize(count);
        std::iota(view.visible.begin(), view.visible.end(), 0u);
    } else {
        // A plain needle that contains the narrower search's plain needle
        // keeps no plain entry that one dropped: those are passed over.
        // Every other entry is searched again (the collation's containment
        // need not keep what a part of the needle did not).
        const bool narrowing = narrower != nullptr && narrower->list == list && search.plain() &&
                               !narrower->needle.empty() && host::isPlainText(narrower->needle) &&
                               view.needle.find(narrower->needle) != std::string::npos;
        const std::size_t total = count;
        // Both halves may run this at once: they share data they just read, and each writes to its
        // own `kept`. A cancelled range returns with `kept` incomplete, which the check after the
        // search discards.
        const auto searchRange = [&](std::size_t first, std::size_t end, std::vector<std::uint32_t>& kept) {
            for (std::size_t n = first; n < end; ++n) {
                if (n % 1024 == 0 && isCancelled(cancelled)) return;
                const auto index = static_cast<std::uint32_t>(n);
                const HistorySearchKey& key = list->entries[index].key;
                // An entry without "ab" cannot contain "abc". The row lookup by index holds
                // because both views are of the same list.
                if (narrowing && key.plain && narrower->rowOfEntry[index] < 0) continue;
                if (search.keeps(key)) kept.push_back(index);
            }
        };
        // A long list is searched in two halves at once, the later half on
        // a thread of its own.
        if (total >= 20000) {
            const std::size_t half = total / 2;
            std::vector<std::uint32_t> later;
            // std::ref is needed since std::thread copies its arguments; the thread would
            // otherwise not fill `later`.
            std::thread second(searchRange, half, total, std::ref(later));
            searchRange(0, half, view.visible);
            second.join();
            // Appending the later half second keeps the indices ascending, and so newest first,
            // which the day grouping below needs.
            view.visible.insert(view.visible.end(), later.begin(), later.end());
        } else {
            searchRange(0, total, view.visible);
        }
    }
    if (isCancelled(cancelled)) return std::nullopt;

    // The entries are newest first, so a day's entries follow each other
    // (a day is a function of the date).
    view.rowOfEntry.assign(count, -1);
    view.rows.reserve(view.visible.size() + 64);
    std::optional<std::int32_t> day;
    for (const std::uint32_t index : view.visible) {
        const HistoryListEntry& entry = list->entries[index];
        if (!day || *day != entry.day) {
            day = entry.day;
            // The offset of one keeps index 0 apart from its title. Entries 0 and 1 on one day and
            // 2 on the day before give rows -1, 0, 1, -3, 2.
            view.rows.push_back(-1 - static_cast<std::int32_t>(index));
        }
        // Taken before the push, when the size equals the row the entry is about to get.
        view.rowOfEntry[index] = static_cast<std::int32_t>(view.rows.size());
        view.rows.push_back(static_cast<std::int32_t>(index));
    }
    return view;
}

}  // namespace skarbo
