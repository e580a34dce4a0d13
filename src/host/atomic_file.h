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

inline constexpr std::size_t kDefaultReadCap = std::size_t{16} << 20;

// The whole content of a regular file, opened without following a final
// symbolic link and without blocking on a FIFO. Throws FileError when the
// file cannot be opened or read, is not a regular file, or holds more than
// `cap` bytes.
std::string readWholeFile(const std::string& path, std::size_t cap = kDefaultReadCap);

}  // namespace skarbo::host
