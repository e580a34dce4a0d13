/*
 * Examines files through statx and reports what they are, either as a status with an Error on
 * failure or as an optional that drops the cause. Lookups by name and by descriptor meet in
 * statusAt, which decides which fields are required and which may be absent. The content stamp
 * makes its own call because it demands more fields, but shares the narrowing and clamping
 * helpers, so device and size read alike in both.
 */
#include "host/fs/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <limits>

namespace skarbo::host {

namespace {

// The same 32 bits of the device number every time.
std::int32_t narrowedDevice(const struct statx& sx) {
    // Major 8 and minor 1 combine to 0x801, which is stored as 2049.
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(device));
}

std::int64_t clampedSize(std::uint64_t size) {
    // Compared while still unsigned: casting first would make an oversized value negative and slip
    // it past the limit.
    return size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(size);
}

std::int64_t nanoseconds(const struct statx_timestamp& t) {
    // The nanosecond part counts forward even before 1970: -1 s and 500,000,000 ns give
    // -500,000,000, half a second before the epoch.
    return t.tv_sec * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

Result<FileStatus> statusAt(int folder, const char* name, int flags, const std::string& shown) {
    struct statx sx {};
    if (::statx(folder, name, flags, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME, &sx) != 0) {
        // Saved at once, since building the message may itself change errno.
        const int error = errno;
        return Error{ErrorCode::system, error, quoted(shown) + " could not be examined: " + systemReason(error)};
    }
    // The call succeeded here, so there is no errno to pass on and the error carries 0.
    if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO))
        return Error{ErrorCode::unexpectedKind, 0,
                     quoted(shown) + " could not be examined: its file system does not tell what it is"};

    FileStatus status;
    // Stamps are stored as 32-bit device numbers; always keep the low 32 bits
    // of the combined number so the same device reads the same every time.
    status.device = narrowedDevice(sx);
    status.inode = sx.stx_ino;
    status.kind = static_cast<std::uint16_t>(sx.stx_mode & S_IFMT);

    std::uint32_t attributes = 0;
    if (sx.stx_attributes & STATX_ATTR_IMMUTABLE) attributes |= kFlagRestricted;
    if (sx.stx_attributes & STATX_ATTR_APPEND) attributes |= kFlagAppend;
    if (sx.stx_attributes & STATX_ATTR_NODUMP) attributes |= kFlagNoDump;
    status.flags = attributes;

    if (sx.stx_mask & STATX_SIZE) status.size = clampedSize(sx.stx_size);
    // Many file systems keep no birth time, so its absence is no failure and the field keeps its
    // default.
    if (sx.stx_mask & STATX_BTIME) status.bornNanoseconds = nanoseconds(sx.stx_btime);
    return status;
}

}  // namespace

FileIdentity identityOf(const FileStatus& status) { return {status.device, status.inode, status.kind, status.flags}; }

// Flags are left out on purpose of the comparison: a file that has since become immutable differs
// under FileIdentity's flags but is still the same object here.
bool sameObjectIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.kind == b.kind;
}

std::optional<FileIdentity> FileIdentity::capture(const std::string& path) {
    const auto status = linkStatus(path);
    if (!status) return std::nullopt;
    return identityOf(*status);
}

Result<FileStatus> linkStatus(const std::string& path) { return linkStatusAt(AT_FDCWD, path); }

Result<FileStatus> linkStatusAt(int folder, const std::string& name) {
    // The system would stop reading the name at a NUL byte and examine
    // another path than the one given.
    if (name.empty() || name.find('\0') != std::string::npos)
        return Error{ErrorCode::invalidLocation, ENOENT, quoted(name) + " could not be examined: " + systemReason(ENOENT)};
    return statusAt(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, name);
}

// With AT_EMPTY_PATH and an empty name, statx examines the descriptor itself, so the answer holds
// even after the file was renamed or deleted.
Result<FileStatus> openFileStatus(int file) { return statusAt(file, "", AT_EMPTY_PATH, "the open file"); }

// The change time is included because programs can set the modification time back after a rewrite,
// while the system moves the change time forward by itself.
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

// Unlike the lookups above, stat follows links: a link to a folder counts as one, and a dangling
// link gives false.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace skarbo::host
