#pragma once
// Durable whole-file writes and capped whole-file reads, for the files this
// program owns (the history entries). A reader never sees a half-written file:
// the bytes go to a hidden temporary file in the same folder, are flushed to
// the disk, and replace the target in one rename.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "host/fs/unique_fd.h"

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
// When `kept` is given, it receives the new file itself, open for reading
// and writing, for a caller that goes on to change it in place.
void writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault = {}, UniqueFd* kept = nullptr);

// Writes `bytes` over as many bytes at `offset` of the file `name` in
// `folder`, open as `file`, whose size does not change: for a file kept up
// to date in small slots rather than rewritten whole.
//
// A process killed while the kernel copies a write into a file can stop it
// only between two pages, never inside one: a slot that lies within one
// 4096-byte block is either written whole or not at all, so a kill leaves
// the file valid. A power cut is another matter: the disk may keep part of
// a block. So the bytes are first written aside, with where they go, into a
// hidden temporary file named as writeFileAtomically names its own (not
// flushed: it is a best-effort copy, not a second journal; see `aside`
// below); then written in
// place and flushed (data only: nothing about the file's name or size
// changed); then the copy's name in the folder is removed, without a flush
// of the folder.
// A copy that survives a crash is harmless, and when it reached the disk it
// lets removeStaleTemporaryFiles mend a block torn by a power cut.
//
// The fault seam is asked at create, write, sync and close for the copy
// aside (sync without a flush), at rename before the write in place and at
// syncFolder before its flush. Throws FileError; a copy aside is kept when
// the write in place had begun.
//
// `flush` false leaves the flush of the write in place to a later one of the
// same file (a later write in place, or flushData), for a caller whose next
// durable step is that flush anyway.
//
// `aside` is the file the copies are written to, one for the writes in place
// of a run: it is kept beside the folder (in its parent, as a hidden file
// named after the target) and is only linked into the folder for the length
// of one write. It goes when `aside` is destroyed.
class AsideFile {
public:
    AsideFile();
    ~AsideFile();
    AsideFile(AsideFile&&) noexcept;
    AsideFile& operator=(AsideFile&&) noexcept;

private:
    friend void writeInPlace(const OpenFolder&, const std::string&, int, std::uint64_t, std::string_view, AsideFile&,
                             const AtomicWriteFault&, bool);
    UniqueFd parent_;
    std::string name_;
    UniqueFd file_;
};
void writeInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                  std::string_view bytes, AsideFile& aside, const AtomicWriteFault& fault = {}, bool flush = true);

// fdatasync of `file`, best effort; false when it failed.
bool flushData(int file);

// Removes the temporary files that interrupted atomic writes left in
// `folder`: hidden names of the form writeFileAtomically uses, whose target
// name `isOwnTarget` accepts, last changed before this process started (a
// newer one may belong to a write still going on). Best effort: what cannot
// be read or removed is left. Returns how many were removed.
//
// Copies aside of writes in place (writeInPlace) are put back into their
// target first when `isDamaged` says the target's bytes need mending, and
// only when the target is still the very file they were written for and the
// mended bytes are whole again; they are applied in the order they were
// written. The copy files that interrupted runs left beside the folder
// (see AsideFile) go too, on the same terms.
int removeStaleTemporaryFiles(const OpenFolder& folder, const std::function<bool(std::string_view name)>& isOwnTarget,
                              const std::function<bool(std::string_view bytes)>& isDamaged = {});

inline constexpr std::size_t kDefaultReadCap = std::size_t{16} << 20;

// The whole content of a regular file, opened without following a final
// symbolic link and without blocking on a FIFO. Throws FileError when the
// file cannot be opened or read, is not a regular file, or holds more than
// `cap` bytes.
std::string readWholeFile(const std::string& path, std::size_t cap = kDefaultReadCap);

}  // namespace skarbo::host
