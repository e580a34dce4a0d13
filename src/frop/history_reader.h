#pragma once
// The streaming reader of a history file: an entry read straight from the
// JSON parser's events, for decodeHistoryEntry, which bounds what it is
// given and turns what it throws into "no entry".
#include <optional>
#include <string_view>

#include "frop/history_entry.h"

namespace skarbo {

// The entry in `bytes`, read as strictly as decodeHistoryEntry promises;
// nothing when it is not one. May throw what the parser throws in a corner
// of the library, or on memory exhaustion.
std::optional<FropHistoryEntry> readHistoryEntry(std::string_view bytes);

}  // namespace skarbo
