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

// statx(AT_SYMLINK_NOFOLLOW). Nothing when the path cannot be examined.
std::optional<FileStatus> linkStatus(const std::string& path);

// Whether a folder can be opened at the path, following symbolic links (a
// linked /Applications is still where applications are).
bool isFolder(const std::string& path);

}  // namespace skarbo::host
