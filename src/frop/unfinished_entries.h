#pragma once
// The index of the History's entries that a run may have left unfinished:
// an entry with an item "moving" or marked "puttingBack". Each has a marker
// named by its id in the hidden folder ".unfinished" of the History folder,
// so that the recovery run before every frop and put back finds them
// without reading the History, however long it has grown. The folder is
// hidden, so no listing of the History (this build's or an older one's)
// takes it for an entry.
//
// A run's journal makes the marker durable before it writes the entry's
// file first (so that what a save cut short leaves is found too), or
// before the first such mark reaches the file of an entry it did not make, and removes it once its last save left the
// entry finished (history_journal.h); the recovery removes it once nothing
// is left to find (interrupted_moves.h). A marker that outlives its
// entry's run (a crash between the two) costs the next recovery one read.
// While the index marks nothing, no interrupted write can have left
// anything in the History folder to mend or remove either: a journal lists
// that folder only when the index marks an entry.
//
// Entries written by builds that kept no index have no markers: until the
// folder holds kCompleteMark, the index is not trusted, and the History is
// read once, every marker that reading finds is made, and then kCompleteMark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/result.h"
#include "host/storage/open_folder.h"
#include "host/system/uuid.h"

namespace skarbo::UnfinishedEntries {

inline constexpr std::string_view kFolderName = ".unfinished";
// Present once every unfinished entry of the History has its marker.
inline constexpr std::string_view kCompleteMark = "complete";

// Makes the marker of the entry `id` of the History folder `history`
// durable, creating the index folder when missing.
host::Result<void> mark(const host::OpenFolder& history, const host::Uuid& id);
// Removes it, when it is there.
void unmark(const host::OpenFolder& history, const host::Uuid& id);
// Whether it is there.
bool isMarked(const host::OpenFolder& history, const host::Uuid& id);

// What the index of the History folder `historyFolder` holds: the ids it
// marks, and whether it can be trusted to mark every unfinished entry
// (it is complete). Nothing and not complete when it is not there or
// cannot be read.
struct Marked {
    std::vector<host::Uuid> ids;
    bool complete = false;
};
Marked marked(const std::string& historyFolder);

// After a reading of the whole History found `ids` unfinished: marks them,
// then marks the index complete. Best effort: an index that could not be
// completed is read again next time.
void adopt(const std::string& historyFolder, const std::vector<host::Uuid>& ids);

}  // namespace skarbo::UnfinishedEntries
