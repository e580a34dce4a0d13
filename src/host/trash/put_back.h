#pragma once
// Putting one trashed item back where it came from: the reverse of a pinned
// move to the Trash, with the same care. The item must lie in the "files"
// folder of a real trash folder of this user (checked as the mover checks
// it), must still be the object that was moved, nothing may be at its
// original location, and the folder it came from must still exist as a real
// folder, reached from "/" without a symbolic link; the folder is never
// created. The item is renamed back, never copied, and its information file
// goes, so that the desktop's Trash no longer lists it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/fs/folder_names.h"
#include "host/error/result.h"
#include "host/fs/file_status.h"
#include "host/trash/trash_folders.h"

namespace skarbo::host {

// What is known of an item moved to the Trash, to know it again there.
//
// A device and an inode are no identity once the object may be gone: the
// Trash emptied, a new object can get the freed inode and, trashed in its
// turn, even the same name. So the birth time counts where it was recorded;
// where it was not (entries of older builds, a run stopped before it could
// record it), the information file beside the item must record the
// original path. The information file's deletion date, when recorded, tells
// this move from a later move of the very same object to the same name.
struct TrashedItem {
    std::string trashPath;     // ".../files/NAME" in a trash folder
    FileIdentity identity;     // device, inode and kind count
    std::optional<std::int64_t> born;          // nanoseconds; absent when not recorded
    std::optional<std::string> deletionDate;   // as the information file was written
    std::string originalPath;  // absolute
};

// An item put back.
struct PutBackDone {
    // When its information file could not be removed: why (a clause). The
    // item is back all the same.
    std::optional<Error> infoFileError;
};

// For tests only.
struct TrashPutBackSeams {
    // Called after every check, just before the checks are made again.
    std::function<void()> beforeRename;
    // Called after the checks made again, right before the rename.
    std::function<void()> atRename;
    // Called after the rename, before what arrived is checked and the
    // information file removed.
    std::function<void()> afterRename;
};

// The "info" folders of the trash folders that many items in a row are
// looked for in, each opened once for all of them (at "info", without
// following a link) rather than once for every item's information file. A
// folder that cannot be opened is tried again for the next item. Not for
// use by two threads at once.
class TrashInfoFolders {
public:
    TrashInfoFolders();
    ~TrashInfoFolders();
    TrashInfoFolders(const TrashInfoFolders&) = delete;
    TrashInfoFolders& operator=(const TrashInfoFolders&) = delete;
    TrashInfoFolders(TrashInfoFolders&&) noexcept;
    TrashInfoFolders& operator=(TrashInfoFolders&&) noexcept;

    // The open folder "info" of the trash folder `trashFolder`, or -1.
    int of(const std::string& trashFolder);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether the Trash still holds the item, as `item` knows it: the object at
// its Trash location, and its information file where the identity needs it.
// Nothing is changed.
bool trashHolds(const TrashedItem& item, TrashInfoFolders& infoFolders);

// Whether the item is back at its original location: the object there is
// the one that was moved (its birth time too, when recorded).
bool isBackInPlace(const TrashedItem& item);

// The same, told by `folders` without a status call when the location it
// examines first is not in its folder's listing.
bool trashHolds(const TrashedItem& item, FolderNames& folders, TrashInfoFolders& infoFolders);
bool isBackInPlace(const TrashedItem& item, FolderNames& folders);

// Every check putBackFromTrash makes before its rename, and nothing else:
// the same refusal, or success when it would put the item back now.
Result<void> checkPutBack(const TrashedItem& item, const TrashSettings& settings);

// Moves the item back to its original location when every check passes,
// then removes ".../info/NAME.trashinfo". A refusal's code says why
// (occupied, trashItemChanged, trashItemGone, folderMissing, folderNotReal,
// otherDisk; system or invalidLocation for anything else) and its message is
// the sentence for the user; nothing has changed then. When what arrived at
// the original location is not what was checked (swapped in the last
// instant), that is reported as trashItemChanged, and the information file
// stays.
Result<PutBackDone> putBackFromTrash(const TrashedItem& item, const TrashSettings& settings,
                                     const TrashPutBackSeams& seams = {});

// The put backs of one run: each trash folder is opened and checked, as
// putBackFromTrash does it, the first time an item needs it, and kept open
// for the items after it, as a run of moves keeps its Trash folders
// (TrashRun), so that an item costs the same whatever the number of items
// before it. Every check of the item itself, and of the folder it goes back
// to, is made for each item as putBackFromTrash makes it. A folder that
// could not be opened is not kept: the next item tries again. Not for use by
// two threads at once.
class TrashPutBackRun {
public:
    explicit TrashPutBackRun(TrashSettings settings);
    ~TrashPutBackRun();
    TrashPutBackRun(const TrashPutBackRun&) = delete;
    TrashPutBackRun& operator=(const TrashPutBackRun&) = delete;

    const TrashSettings& settings() const;

    // As checkPutBack and putBackFromTrash.
    Result<void> check(const TrashedItem& item);
    Result<PutBackDone> putBack(const TrashedItem& item, const TrashPutBackSeams& seams = {});

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Removes the information file a put back stopped before removing: only
// when the item is back in place (isBackInPlace, its birth time recorded or
// its information file naming the original path), nothing is at its Trash
// location and the trash folder is a real one. True when it was removed.
bool removeLeftOverTrashInfo(const TrashedItem& item, const TrashSettings& settings);

}  // namespace skarbo::host
