/*
 * Fills history items, and entries that hold them in the order given, from plain arguments,
 * leaving the remaining item fields at their defaults.
 */
#include "support/history_fixtures.h"

#include <utility>

namespace skarbo::testing {

FropHistoryEntry::Item historyItem(std::string path, ReviewItem::Kind kind, FropHistoryEntry::Item::Outcome outcome,
                                   ReviewItem::Match match) {
    FropHistoryEntry::Item item;
    item.originalPath = std::move(path);
    item.kind = kind;
    item.match = match;
    item.outcome = outcome;
    return item;
}

FropHistoryEntry historyEntry(std::string appName, double secondsAgo, std::vector<FropHistoryEntry::Item> items,
                              std::optional<std::string> bundleIdentifier) {
    FropHistoryEntry entry;
    entry.id = host::Uuid::random();
    // A larger secondsAgo gives an older entry: 60 lands one minute before the call, and a
    // negative value lies in the future.
    entry.date = secondsSinceReferenceDateNow() - secondsAgo;
    entry.appName = std::move(appName);
    entry.bundleIdentifier = std::move(bundleIdentifier);
    entry.items = std::move(items);
    return entry;
}

}  // namespace skarbo::testing
