#pragma once
// The JSON shapes skarbo-cli prints. Every field is described in docs/cli.md;
// a field added here is added there too (a test holds the two together).
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/records.h"
#include "frop/history_entry.h"

namespace skarbo::cli {

// The version of the printed forms, the first member of every document.
// Raised when a field changes meaning or goes away; new fields keep it.
inline constexpr int kFormatVersion = 1;

nlohmann::json appJson(const InstalledApp& app);
nlohmann::json itemJson(const ReviewItem& item);

// How much formatted output a streamed listing gathers before it writes it.
inline constexpr std::size_t kOutputBlock = std::size_t{64} << 10;

// The history document: "formatVersion", "entries" (a history entry as its
// file holds it, with "dateText" beside "date" and each item's "state") and
// "unreadableCount", byte for byte as printable() would print it, followed by
// a line break. Entries go to `out` as they are encoded, in blocks of
// kOutputBlock bytes, so the whole list never exists as one document. Stops
// at the first failed write; returns whether everything was written.
bool writeHistoryDocument(std::ostream& out, const std::vector<FropHistoryEntry>& entries,
                          std::int64_t unreadableCount);

// `date` (seconds since 2001-01-01 00:00 UTC) in ISO 8601, UTC, to the
// millisecond: "2026-12-14T01:12:05.250Z". Nothing for a date outside the
// years 1 to 9999.
std::optional<std::string> isoDateText(double secondsSinceReferenceDate);

// One document: "formatVersion" first, then the members of `body` in their
// sorted order; pretty-printed, with bytes that are not UTF-8 replaced rather
// than refused (a path on this host may hold any bytes).
std::string printable(const nlohmann::json& body);

}  // namespace skarbo::cli
