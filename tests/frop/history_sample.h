#pragma once
// One history entry with an item of each outcome shape, and its exact file
// form, for the tests of the file form, the store and the journal.
#include <ostream>
#include <string>

#include "frop/history_entry.h"

namespace skarbo {
// Failures show the entry in its file form rather than as raw bytes.
void PrintTo(const FropHistoryEntry& entry, std::ostream* out);
}  // namespace skarbo

namespace skarbo::testing {

inline constexpr const char* kSampleId = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";

// A moved bundle (a stamp with the extremes of each width), a failed saved
// state, a queued shared container.
FropHistoryEntry sampleEntry();
// sampleEntry() as a run starts it: every item queued, nothing moved yet.
FropHistoryEntry queuedSampleEntry();
// The exact bytes of sampleEntry(): sorted keys everywhere, absent optionals
// left out (the third item has no trash or error keys), no trailing newline.
extern const std::string kSampleFile;

// An entry without items, with a fresh id.
FropHistoryEntry entryAt(double date, const std::string& appName);

}  // namespace skarbo::testing
