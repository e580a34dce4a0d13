/*
 * Takes flock locks without waiting and ties them to a file name. Opening and locking are separate
 * steps, between which the name may pass to another file, so the name is examined again after the
 * lock is taken and a mismatch starts a new round. A lock held elsewhere is an ordinary answer,
 * not an error.
 */
#include "host/fs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "host/fs/io.h"

namespace skarbo::host {

Result<bool> tryLockExclusively(int file) {
    for (;;) {
        if (::flock(file, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) return false;
        // Only an interrupting signal leads to another try.
        if (errno != EINTR) return Error{ErrorCode::system, errno, "the file could not be locked: " + systemReason(errno)};
    }
}

Result<std::optional<UniqueFd>> openLockedExclusively(int folder, const std::string& name, const std::string& shown) {
    const auto fail = [&](int error) {
        return Error{ErrorCode::system, error, quoted(shown) + " could not be locked: " + systemReason(error)};
    };
    // A writer replaces the file by a rename, after it locked the new one;
    // each round that loses to a replacement sees a newer file.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which the
        // type check below then refuses.
        UniqueFd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid()) return fail(errno);
        struct stat opened {};
        if (::fstat(file.get(), &opened) != 0) return fail(errno);
        if (!S_ISREG(opened.st_mode)) return fail(EINVAL);
        const auto locked = tryLockExclusively(file.get());
        if (!locked) return fail(locked.error().systemError);
        if (!*locked) return std::optional<UniqueFd>();
        struct stat named {};
        if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            // The name vanished after the open: the next round finds its successor or fails with
            // ENOENT.
            if (errno == ENOENT) continue;
            return fail(errno);
        }
        // The open descriptor keeps its inode number from being reused, so an equal pair means the
        // same file.
        if (named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) return std::optional<UniqueFd>(std::move(file));
    }
    return fail(EAGAIN);
}

}  // namespace skarbo::host
