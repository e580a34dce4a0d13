#pragma once
// The JSON shapes skarbo-cli prints. Every field is described in docs/cli.md;
// a field added here is added there too (a test holds the two together).
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "frop/history_entry.h"
#include "frop/put_back.h"

namespace skarbo::cli {

// The version of the printed forms, the first member of every document.
// Raised when a field changes meaning or goes away; new fields keep it.
inline constexpr int kFormatVersion = 1;

nlohmann::json appJson(const InstalledApp& app);
nlohmann::json itemJson(const ReviewItem& item);

// How much formatted output a streamed listing gathers before it writes it.
inline constexpr std::size_t kOutputBlock = std::size_t{64} << 10;

// `text` as a JSON string, quotes included, as the library writes it when
// it replaces bytes that are not UTF-8 (as printable() does): valid UTF-8
// with nothing to escape is copied as it is.
void appendJsonString(std::string& out, std::string_view text);

// An entry of the history document's list: the entry as its file holds it
// (the same members, sorted, absent optionals left out), with "dateText"
// beside "date" and each item's "state", read from the disk now with
// `states`; indented
// for its place in the list, without the line break before it.
void appendHistoryEntryJson(std::string& out, const FropHistoryEntry& entry, PutBackStates& states);

// The history document: "formatVersion", "entries" (each as
// appendHistoryEntryJson wrote it, in the order given) and
// "unreadableCount", byte for byte as printable() would print it, followed
// by a line break. Written to `out` in blocks of about kOutputBlock bytes.
// Stops at the first failed write; returns whether everything was written.
bool writeHistoryDocument(std::ostream& out, const std::vector<std::string_view>& entries,
                          std::int64_t unreadableCount);

// Writes `texts` one after the other to `out`, in blocks of about
// kOutputBlock bytes. Stops at the first failed write; returns whether
// everything was written.
bool writeInBlocks(std::ostream& out, const std::vector<std::string_view>& texts);

// `date` (seconds since 2001-01-01 00:00 UTC) in ISO 8601, UTC, to the
// millisecond: "2026-12-14T01:12:05.250Z". Nothing for a date outside the
// years 1 to 9999.
std::optional<std::string> isoDateText(double secondsSinceReferenceDate);

// One document: "formatVersion" first, then the members of `body` in their
// sorted order; pretty-printed, with bytes that are not UTF-8 replaced rather
// than refused (a path on this host may hold any bytes).
std::string printable(const nlohmann::json& body);

}  // namespace skarbo::cli
