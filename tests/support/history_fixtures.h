#pragma once
// History entries and items built in code for the tests of the search, the
// History window's state and its view.
#include <optional>
#include <string>
#include <vector>

#include "frop/history_entry.h"

namespace skarbo::testing {

// An item of a history entry; it has no Trash path or stamp unless the test
// gives it one.
FropHistoryEntry::Item historyItem(std::string path, ReviewItem::Kind kind = ReviewItem::Kind::support,
                                   FropHistoryEntry::Item::Outcome outcome = FropHistoryEntry::Item::Outcome::moved,
                                   ReviewItem::Match match = ReviewItem::Match::bundle);

// An entry with a fresh id, dated `secondsAgo` before now, so entries sort by
// that and never depend on the clock's day.
FropHistoryEntry historyEntry(std::string appName, double secondsAgo, std::vector<FropHistoryEntry::Item> items,
                              std::optional<std::string> bundleIdentifier = std::nullopt);

}  // namespace skarbo::testing
