/*
 * Reads an object's type, inode, device, attributes and size with one statx call and narrows them
 * to the fields of FileStatus. A plain path goes through the folder variant with AT_FDCWD, so a
 * relative one counts from the working directory. Failures come back as nothing, without their
 * cause.
 */
#include "host/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <limits>

namespace skarbo::host {

std::optional<FileStatus> linkStatus(const std::string& path) { return linkStatusAt(AT_FDCWD, path); }

std::optional<FileStatus> linkStatusAt(int folder, const std::string& name) {
    struct statx sx {};
    if (::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_SIZE, &sx) != 0)
        return std::nullopt;
    // The mask names the fields really filled in. Type and inode are required, as an identity
    // without them could match another object.
    if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO)) return std::nullopt;

    FileStatus status;
    // Stamps are stored as 32-bit device numbers; always keep the low 32 bits
    // of the combined number so the same device reads the same every time.
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    status.device = static_cast<std::int32_t>(static_cast<std::uint32_t>(device));
    status.inode = sx.stx_ino;
    status.kind = static_cast<std::uint16_t>(sx.stx_mode & S_IFMT);

    std::uint32_t flags = 0;
    if (sx.stx_attributes & STATX_ATTR_IMMUTABLE) flags |= kFlagRestricted;
    if (sx.stx_attributes & STATX_ATTR_APPEND) flags |= kFlagAppend;
    if (sx.stx_attributes & STATX_ATTR_NODUMP) flags |= kFlagNoDump;
    status.flags = flags;

    // An unreported size stays 0; one beyond the signed range is held at the maximum, where a
    // plain cast would turn negative.
    if (sx.stx_mask & STATX_SIZE)
        status.size = sx.stx_size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                          ? std::numeric_limits<std::int64_t>::max()
                          : static_cast<std::int64_t>(sx.stx_size);
    return status;
}

}  // namespace skarbo::host
