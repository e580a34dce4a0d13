#pragma once
// Durable whole-file writes, for the files this program owns (the history
// entries). A reader never sees a half-written file: the bytes go to a
// hidden temporary file in the same folder, are flushed to the disk, and
// replace the target in one rename.
#include <string>
#include <string_view>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"
#include "host/storage/atomic_write_seams.h"
#include "host/storage/open_folder.h"

namespace skarbo::host {

// Replaces `folder`/`name` with `bytes`: a hidden temporary file (see
// temporary_name.h) is created exclusively with mode 0600, written in full,
// fsynced, closed and renamed over the target, then the folder is fsynced.
// `name` must be a single path component. On failure the temporary file is
// removed and the previous file (or none) stays, except when only the
// folder's flush failed: the new file is in place then, its durability
// unknown. Messages read "Could not save the file “PATH”: REASON".
Result<void> writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                                 const AtomicWriteSeams& seams = {});
// The same, into a folder held open.
Result<void> writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                 const AtomicWriteSeams& seams = {});
// The same, giving back the new file itself, open for reading and writing,
// for a caller that goes on to change it in place; it is not closed, so a
// deferred write error shows at its own later flushes.
Result<UniqueFd> writeFileAtomicallyKeptOpen(const OpenFolder& folder, const std::string& name,
                                             std::string_view bytes, const AtomicWriteSeams& seams = {});
// The same, with the new file's exclusive advisory lock (file_lock.h) taken
// before it is renamed into place, so that no one can lock the file under
// its name before the caller lets it go.
Result<UniqueFd> writeFileAtomicallyLocked(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                           const AtomicWriteSeams& seams = {});

}  // namespace skarbo::host
