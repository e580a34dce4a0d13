#pragma once
// Advisory locks on whole files (flock), by which runs of this program that
// write the same file keep out of each other's way. A lock belongs to the
// open file, not to its name: a file replaced by a rename is another file,
// so a lock is only worth something on the file its name names.
#include <optional>
#include <string>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

// Takes the exclusive lock of the open file `file` without waiting: true
// when taken, false when another open file holds it.
Result<bool> tryLockExclusively(int file);

// Opens the regular file `name` of the folder open as `folder` (never
// following a symbolic link) and takes its exclusive lock without waiting,
// making sure the lock is on the file the name names once it is taken: a
// file replaced meanwhile is let go and the new one tried. Nothing when
// another open file holds the lock. `shown` is the path messages name; a
// missing file fails with ENOENT.
Result<std::optional<UniqueFd>> openLockedExclusively(int folder, const std::string& name, const std::string& shown);

}  // namespace skarbo::host
