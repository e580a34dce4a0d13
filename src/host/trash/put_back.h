#pragma once
// Putting one trashed item back where it came from: the reverse of a pinned
// move to the Trash, with the same care. The item must still be the object
// that was moved (its device, inode and kind), nothing may be at its
// original location, and the folder it came from must still exist as a real
// folder, reached from "/" without a symbolic link; the folder is never
// created. The item is renamed back, never copied, and its information file
// goes, so that the desktop's Trash no longer lists it.
#include <functional>
#include <optional>
#include <string>

#include "host/error/result.h"
#include "host/fs/file_status.h"

namespace skarbo::host {

// An item put back.
struct PutBackDone {
    // When its information file could not be removed: why (a clause). The
    // item is back all the same.
    std::optional<Error> infoFileError;
};

// For tests only.
struct TrashPutBackSeams {
    // Called after every check, just before the rename.
    std::function<void()> beforeRename;
};

// Moves the object at `trashPath` (".../files/NAME" in a trash folder) back
// to `originalPath` when it is still `expected`, then removes
// ".../info/NAME.trashinfo". Both paths absolute. A refusal's code says why
// (occupied, trashItemChanged, trashItemGone, folderMissing, folderNotReal,
// otherDisk; system or invalidLocation for anything else) and its message is
// the sentence for the user; nothing has changed then.
Result<PutBackDone> putBackFromTrash(const std::string& trashPath, const FileIdentity& expected,
                                     const std::string& originalPath, const TrashPutBackSeams& seams = {});

}  // namespace skarbo::host
