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

#include "host/fs/file_status.h"

namespace skarbo::host {

// Why a put back did not happen; each has its own message.
enum class PutBackRefusal {
    none,
    occupied,          // something is at the original location
    trashItemChanged,  // another object is at the recorded Trash location
    trashItemGone,     // nothing is at the recorded Trash location
    folderMissing,     // the original's folder is gone
    folderNotReal,     // a symbolic link or a file is on the folder's path
    otherDisk,         // the Trash item and the folder are on different file systems
    other,             // anything else: a system error, a malformed location
};

struct PutBackOutcome {
    bool ok = false;
    PutBackRefusal refusal = PutBackRefusal::none;
    // On failure, the sentence for the user; nothing has changed.
    std::string errorMessage;
    // On success, when the information file could not be removed: why. The
    // item is back all the same.
    std::optional<std::string> infoProblem;
};

struct PutBackHooks {
    // Test seam: called after every check, just before the rename.
    std::function<void()> beforeRename;
};

// Whether two identities name the same object: device, inode and kind. A
// rename keeps all three; flags are left out, since the user may change them
// while the item waits in the Trash.
bool sameObjectIdentity(const FileIdentity& a, const FileIdentity& b);

// Moves the object at `trashPath` (".../files/NAME" in a trash folder) back
// to `originalPath` when it is still `expected`, then removes
// ".../info/NAME.trashinfo". Both paths absolute.
PutBackOutcome putBackFromTrash(const std::string& trashPath, const FileIdentity& expected,
                                const std::string& originalPath, const PutBackHooks& hooks = {});

}  // namespace skarbo::host
