#pragma once
// Durable whole-file writes and capped whole-file reads, for the files this
// program owns (the history entries). A reader never sees a half-written file:
// the bytes go to a hidden temporary file in the same folder, are flushed to
// the disk, and replace the target in one rename.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "host/unique_fd.h"

namespace skarbo::host {

// A failed file operation. what() is the message shown to the user, naming
// the file and the system's reason; error() is the errno behind it (0 when
// the failure was not a system call's).
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int error) : std::runtime_error(message), error_(error) {}
    int error() const noexcept { return error_; }

private:
    int error_;
};

// Creates `path` and every missing folder above it. Each folder created here
// gets exactly `mode`, whatever the process umask; folders that already exist
// (or links to folders) are accepted unchanged. Throws FileError, e.g.
// "Could not create the folder “/a/b”: Not a directory".
void createFolders(const std::string& path, unsigned mode = 0700);

// A folder held open: whatever happens to its path later, everything done
// through it lands in the folder that was opened.
class OpenFolder {
public:
    OpenFolder(UniqueFd descriptor, std::string path) : descriptor_(std::move(descriptor)), path_(std::move(path)) {}
    // The path it was opened by, for messages.
    const std::string& path() const { return path_; }
    int descriptor() const { return descriptor_.get(); }

private:
    UniqueFd descriptor_;
    std::string path_;
};

// createFolders(path, mode), then the folder itself, held open. Throws
// FileError.
OpenFolder createAndOpenFolder(const std::string& path, unsigned mode = 0700);

// The steps of an atomic write, for the fault seam below.
enum class AtomicWriteStep { create, write, sync, close, rename, syncFolder };

// Fault seam for tests (root ignores permissions and a full disk is hard to
// arrange): when set, called before each step; a nonzero errno makes that step
// fail with it. The write step is asked once per write call, so returning
// EINTR once exercises the retry.
using AtomicWriteFault = std::function<int(AtomicWriteStep)>;

// Replaces `folder`/`name` with `bytes`: a hidden temporary file ("." + name
// + a random suffix) is created exclusively with mode 0600, written in full,
// fsynced, closed and renamed over the target, then the folder is fsynced.
// `name` must be a single path component. On failure the temporary file is
// removed, the previous file (or none) stays, and FileError is thrown.
void writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault = {});
// The same, into a folder held open.
void writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault = {});

// Removes the temporary files that interrupted atomic writes left in
// `folder`: hidden names of the form writeFileAtomically uses, whose target
// name `isOwnTarget` accepts, last changed before this process started (a
// newer one may belong to a write still going on). Best effort: what cannot
// be read or removed is left. Returns how many were removed.
int removeStaleTemporaryFiles(const OpenFolder& folder, const std::function<bool(std::string_view name)>& isOwnTarget);

inline constexpr std::size_t kDefaultReadCap = std::size_t{16} << 20;

// The whole content of a regular file, opened without following a final
// symbolic link and without blocking on a FIFO. Throws FileError when the
// file cannot be opened or read, is not a regular file, or holds more than
// `cap` bytes.
std::string readWholeFile(const std::string& path, std::size_t cap = kDefaultReadCap);

}  // namespace skarbo::host
