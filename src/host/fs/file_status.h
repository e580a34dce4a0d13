#pragma once
// File identity and properties, read without following a final symbolic link.
#include <cstdint>
#include <optional>
#include <string>

#include "host/error/result.h"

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
    // When the file was made, in nanoseconds since the epoch; 0 where the
    // file system keeps no birth time.
    std::int64_t bornNanoseconds = 0;
};

// The fields that tell one file-system object from another, as a scan records
// them (the engine's FileStamp is this type): a different object at the
// same path differs in at least one.
struct FileIdentity {
    std::int32_t device = 0;
    std::uint64_t inode = 0;
    std::uint16_t kind = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

    // The identity of what is at `path`, a final symbolic link not followed
    // (a link gives its own identity, of kind kKindSymlink). Nothing when
    // the path cannot be examined; linkStatus tells why.
    static std::optional<FileIdentity> capture(const std::string& path);
};

FileIdentity identityOf(const FileStatus& status);

// Whether two identities name the same object: device, inode and kind. A
// rename keeps all three; flags are left out, since the user may change them
// while the object waits somewhere.
bool sameObjectIdentity(const FileIdentity& a, const FileIdentity& b);

// statx(AT_SYMLINK_NOFOLLOW). The error carries the errno of statx, or is
// unexpectedKind when the file system does not report the object's type and
// inode.
Result<FileStatus> linkStatus(const std::string& path);

// The same for the entry `name` of the open folder `folder` (a descriptor).
Result<FileStatus> linkStatusAt(int folder, const std::string& name);

// The same for the file open as `file`.
Result<FileStatus> openFileStatus(int file);

// What tells whether a file's content may have changed since it was last
// read: the object (device, inode, type), its size and its modification and
// status-change times to the nanosecond. A rewrite in place keeps the inode
// but moves both times; a replacement brings a new inode. Read without
// following a final symbolic link.
struct ContentStamp {
    std::int32_t device = 0;
    std::uint64_t inode = 0;
    std::uint16_t kind = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;

    friend bool operator==(const ContentStamp&, const ContentStamp&) = default;
};

// Nothing when the path cannot be examined.
std::optional<ContentStamp> contentStamp(const std::string& path);

// Whether a folder can be opened at the path, following symbolic links (a
// linked /Applications is still where applications are).
bool isFolder(const std::string& path);

}  // namespace skarbo::host
