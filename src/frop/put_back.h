#pragma once
// Undoing a frop: putting its items back from the Trash where they came
// from, the application bundle last so that the application never starts
// without its data. Whether an item is back is read from the disk, not from
// the history: the rename keeps the item's device, inode and birth time, so
// an item is back when its original location holds the object the Trash
// held. A run stopped between a rename and the save that follows it loses
// nothing; one stopped before it removed the information file leaves the
// item marked "puttingBack", and the next run removes that file. The marks
// of a run's items are all written before its first rename: an item a
// stopped run never reached keeps its mark, and is still in the Trash,
// which is all the next run needs to know to clear it.
//
// A put back holds the lock of the entry's file for its whole run, as a
// frop does (frop/history_journal.h), and refuses an entry whose lock
// another run holds, rather than waiting for a frop that may take long.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frop/frop_history.h"
#include "host/trash/put_back.h"

namespace skarbo {

// Where an item of a history entry is now, as the disk tells it.
enum class PutBackState {
    notMoved,  // the frop never moved it (failed, skipped, or unconfirmed)
    inTrash,   // still in the Trash as the frop left it: it can be put back
    putBack,   // back at its original location
    gone,      // moved, but neither in the Trash nor back (emptied, moved on)
};

// "notMoved", "inTrash", "putBack", "gone": the names skarbo-cli prints.
std::string_view storedString(PutBackState state);
// "Put back" for an item that is back; nothing for the other states, whose
// result text is the outcome's.
std::optional<std::string> putBackResultText(PutBackState state);

// Examines the item's Trash location and its original location. An item a
// run left "moving" whose information file and Trash entry both exist (the
// run was stopped right after the rename) is in the Trash.
PutBackState putBackState(const FropHistoryEntry::Item& item);

// The states of many items, as putBackState reads them, with the folders of
// their Trash and original locations listed once each rather than every
// location examined (host/fs/folder_names.h): for one pass over a long
// History, which it tells as the disk was when each folder was listed. One
// per thread.
class PutBackStates {
public:
    PutBackState of(const FropHistoryEntry::Item& item);

private:
    host::FolderNames folders_;
    host::TrashInfoFolders infoFolders_;
};

// The Trash item `item` names, as the host knows it: for a moved item its
// record; for an item left "moving", what the disk shows when its
// information file names it and its Trash entry exists (the identity read
// now, so the information file is what identifies it). Nothing when the
// history does not tell where the item went.
std::optional<host::TrashedItem> trashedItemOf(const FropHistoryEntry::Item& item);

// The Trash location holding the item, for showing it in the file manager:
// only when the Trash still holds that very item.
std::optional<std::string> trashLocationHolding(const FropHistoryEntry::Item& item);

struct PutBackResult {
    struct Failure {
        std::string path;    // the item's original location
        std::string reason;  // the message shown to the user
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    std::vector<std::string> putBack;  // original locations, in the order they were put back
    std::vector<Failure> failures;     // in the order they were attempted
    // A save of the entry failed after some item was put back: the items are
    // back all the same (the state says so); only their dates are not kept.
    std::optional<std::string> historyError;
};

// The message of a put back that could not lock the entry because another
// run holds it.
std::string entryBusyMessage();

// For tests that stop a put back inside an item's move.
struct PutBackSeams {
    host::TrashPutBackSeams trash;
};

// Called with an item's original location as soon as the item is back
// there, before the entry is saved: how a caller reports each item as it
// goes.
using PutBackListener = std::function<void(const std::string& originalPath)>;

// An item of a put back's plan, with what the disk told of it when the plan
// was made.
struct PlannedPutBack {
    FropHistoryEntry::Item item;
    std::size_t index = 0;                   // of the item in its entry
    PutBackState state = PutBackState::notMoved;
    std::optional<host::TrashedItem> trashed;  // trashedItemOf(item)
};

namespace PutBack {

// The items of `entry` to put back, in the order they go: the items named
// in `only` (original locations), or when it is empty every item in the
// Trash; related items first in the entry's order, the bundle last.
std::vector<FropHistoryEntry::Item> plan(const FropHistoryEntry& entry, const std::vector<std::string>& only = {});
// The same, each item with its state, read from the disk once.
std::vector<PlannedPutBack> plannedItems(const FropHistoryEntry& entry, const std::vector<std::string>& only = {});

// Why the put back of `item` would be refused now, with the message the
// run itself gives; nothing when it would be put back. A dry run that asks
// this of every planned item tells what the run would do.
std::optional<std::string> refusal(const FropHistoryEntry::Item& item, const host::TrashSettings& settings);
// The same for an item of a plan, with the Trash folders of `trash`, which
// opens each one once for all the items that ask.
std::optional<std::string> refusal(const PlannedPutBack& planned, host::TrashPutBackRun& trash);

// Puts back the planned items of the entry whose id is `entry.id`. Every
// item the run will try is marked "puttingBack" in one save before the
// first rename, and each item's slot of the entry's file is then written in
// place after its rename, with its putBackDate (history_journal.h), so that
// an item costs the same whatever the size of the entry and its place in
// it. An item named in `only` that is not in the Trash fails with the
// reason. The entry is read again from its own file, under its lock; an
// entry another run holds is refused with entryBusyMessage() as the
// historyError and nothing is done. Never throws.
PutBackResult run(const FropHistoryEntry& entry, const FropHistory& history,
                  const std::vector<std::string>& only = {}, const PutBackListener& onPutBack = {},
                  const PutBackSeams& seams = {});

}  // namespace PutBack

}  // namespace skarbo
