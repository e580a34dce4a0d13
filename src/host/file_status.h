#pragma once
// File identity and properties, read without following a final symbolic link.
#include <cstdint>
#include <optional>
#include <string>

namespace skarbo::host {

// BSD-style flag bits, mapped from Linux inode attributes:
// immutable -> restricted (only the administrator can change it),
// append-only -> append, no-dump -> nodump.
inline constexpr std::uint32_t kFlagRestricted = 0x00080000;
inline constexpr std::uint32_t kFlagAppend = 0x00040000;
inline constexpr std::uint32_t kFlagNoDump = 0x00000001;

inline constexpr std::uint16_t kKindFolder = 0040000;
inline constexpr std::uint16_t kKindRegular = 0100000;
inline constexpr std::uint16_t kKindSymlink = 0120000;

struct FileStatus {
    std::int32_t device = 0;   // st_dev narrowed to 32 bits, the same way every time
    std::uint64_t inode = 0;
    std::uint16_t kind = 0;    // st_mode & S_IFMT
    std::uint32_t flags = 0;   // see the flag bits above
    std::int64_t size = 0;     // logical size in bytes
};

// The fields that tell one file-system object from another, as a scan records
// them: a different object at the same path differs in at least one.
struct FileIdentity {
    std::int32_t device = 0;
    std::uint64_t inode = 0;
    std::uint16_t kind = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline FileIdentity identityOf(const FileStatus& status) {
    return {status.device, status.inode, status.kind, status.flags};
}

// statx(AT_SYMLINK_NOFOLLOW). Nothing when the path cannot be examined.
std::optional<FileStatus> linkStatus(const std::string& path);

// The same for the entry `name` of the open folder `folder` (a descriptor).
std::optional<FileStatus> linkStatusAt(int folder, const std::string& name);

}  // namespace skarbo::host
