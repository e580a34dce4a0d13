#pragma once
// Reading the history back for people: the result text of an item and the
// search that narrows entries to what the user is looking for.
#include <string>
#include <string_view>
#include <vector>

#include "frop/history_entry.h"

namespace skarbo {

// "Not attempted", "Move unconfirmed", "Moved to Trash", "Move failed".
std::string_view resultText(FropHistoryEntry::Item::Outcome outcome);
// Results shown in red: an unconfirmed move and a failure.
bool isAlarmingResult(FropHistoryEntry::Item::Outcome outcome);

// The entries that match `query` (trimmed of white space and line breaks;
// empty keeps everything). An entry whose application name or identifier
// contains it stays whole; otherwise only its items whose path, trash path,
// kind label or match note contains it stay, and an entry left with none is
// dropped. Containment ignores letter case and diacritics. Error messages,
// outcomes and dates are never searched.
std::vector<FropHistoryEntry> searchHistory(const std::vector<FropHistoryEntry>& entries, std::string_view query);

}  // namespace skarbo
