#pragma once
// Reading and writing through descriptors, in full: the one place in the
// host where an interrupted system call is tried again, where a file is
// read whole under a cap, and where a folder is opened without following a
// symbolic link.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

// Runs `call` (a system call returning -1 and setting errno on failure)
// again for as long as it fails with EINTR, and returns what it last returned.
template <typename Call>
auto retryingInterrupted(Call&& call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

// Reads until `length` bytes are in `out` or the file ends; returns how
// many were read (fewer only at the end of the file). From the file's
// position, or from `offset` for readFullAt, which leaves the position.
Result<std::size_t> readFull(int file, void* out, std::size_t length);
Result<std::size_t> readFullAt(int file, void* out, std::size_t length, std::uint64_t offset);

// Writes every byte of `bytes` through `write`, a call like write(2) that
// is given the bytes still to write and how many went before them, and
// returns how many it took, or -1 with errno set. An EINTR is tried again.
template <typename Write>
Result<void> writeFullWith(std::string_view bytes, Write&& write) {
    std::uint64_t done = 0;
    while (!bytes.empty()) {
        const auto n = retryingInterrupted([&] { return write(bytes, done); });
        if (n < 0) {
            const int error = errno;
            return Error{ErrorCode::system, error, systemReason(error)};
        }
        // A write that takes nothing and reports no error would loop forever.
        if (n == 0) return Error{ErrorCode::system, EIO, systemReason(EIO)};
        bytes.remove_prefix(static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    return {};
}

// Writes every byte of `bytes`, at the file's position or at `offset`.
Result<void> writeFull(int file, std::string_view bytes);
Result<void> writeFullAt(int file, std::string_view bytes, std::uint64_t offset);

// Far beyond any file this program reads whole (a history entry, an
// information file, a process's mappings).
inline constexpr std::size_t kDefaultReadCap = std::size_t{16} << 20;

// The rest of the regular file open as `file` (all of it, when it was just
// opened), named `path` in messages. Fails with "Could not read the file
// “PATH”: REASON" when it is not a regular file (unexpectedKind), holds
// more than `cap` bytes (EFBIG: the cap holds for what is read, not only
// for the size the file had when it was examined), or cannot be read.
Result<std::string> readWholeOpenFile(int file, const std::string& path, std::size_t cap = kDefaultReadCap);

// The whole content of the regular file at `path`, opened without following
// a final symbolic link and without blocking on a FIFO; as above.
Result<std::string> readWholeFile(const std::string& path, std::size_t cap = kDefaultReadCap);

// The file `name` of the open folder `folder`, opened for reading the same
// way; `path` names it in messages.
Result<std::string> readWholeFileAt(int folder, const std::string& name, const std::string& path,
                                    std::size_t cap = kDefaultReadCap);

// The folder `folder` (absolute, without "." or ".."), opened with O_PATH
// from "/" one component at a time without following a symbolic link. The
// error's systemError is ELOOP or ENOTDIR for a link or a file on the way,
// ENOENT for a missing component, EINVAL for "." or "..".
Result<UniqueFd> openWithoutLinks(const std::string& folder);

}  // namespace skarbo::host
