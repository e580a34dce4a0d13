#include "host/fs/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <limits>

namespace skarbo::host {

namespace {

// The same 32 bits of the device number every time.
std::int32_t narrowedDevice(const struct statx& sx) {
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(device));
}

std::int64_t clampedSize(std::uint64_t size) {
    return size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(size);
}

std::int64_t nanoseconds(const struct statx_timestamp& t) {
    return t.tv_sec * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

}  // namespace

std::optional<FileStatus> linkStatus(const std::string& path) { return linkStatusAt(AT_FDCWD, path); }

std::optional<FileStatus> linkStatusAt(int folder, const std::string& name) {
    struct statx sx {};
    if (::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_SIZE, &sx) != 0)
        return std::nullopt;
    if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO)) return std::nullopt;

    FileStatus status;
    // Stamps are stored as 32-bit device numbers; always keep the low 32 bits
    // of the combined number so the same device reads the same every time.
    status.device = narrowedDevice(sx);
    status.inode = sx.stx_ino;
    status.kind = static_cast<std::uint16_t>(sx.stx_mode & S_IFMT);

    std::uint32_t flags = 0;
    if (sx.stx_attributes & STATX_ATTR_IMMUTABLE) flags |= kFlagRestricted;
    if (sx.stx_attributes & STATX_ATTR_APPEND) flags |= kFlagAppend;
    if (sx.stx_attributes & STATX_ATTR_NODUMP) flags |= kFlagNoDump;
    status.flags = flags;

    if (sx.stx_mask & STATX_SIZE) status.size = clampedSize(sx.stx_size);
    return status;
}

std::optional<ContentStamp> contentStamp(const std::string& path) {
    constexpr unsigned kWanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &sx) != 0) return std::nullopt;
    // Without every field the stamp could miss a change: better no stamp.
    if ((sx.stx_mask & kWanted) != kWanted) return std::nullopt;
    return ContentStamp{narrowedDevice(sx),
                        sx.stx_ino,
                        static_cast<std::uint16_t>(sx.stx_mode & S_IFMT),
                        clampedSize(sx.stx_size),
                        nanoseconds(sx.stx_mtime),
                        nanoseconds(sx.stx_ctime)};
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace skarbo::host
