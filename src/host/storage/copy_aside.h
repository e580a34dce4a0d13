#pragma once
// A copy aside: the bytes of one write in place, with where they go, kept
// in a file of their own while the write goes on, so that a block torn by a
// power cut can be mended from it. Private to storage.
//
// Its form on the disk:
//
//   skarbo staged write 2\n
//   DEVICE INODE BORN OFFSET LENGTH\n
//   LENGTH bytes
//
// The second line holds decimal numbers: the target file's identity (its
// 32-bit device number as FileIdentity keeps it, read as unsigned, its
// inode, and its birth time in nanoseconds, 0 where the file system keeps
// none: an inode number alone may be handed to a new file once the old one
// is gone), then the offset in the target and the number of bytes. A copy
// whose bytes are fewer than LENGTH was cut short and is no copy.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/fs/file_status.h"

namespace skarbo::host {

struct CopyAside {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t born = 0;
    std::uint64_t offset = 0;
    std::string bytes;

    // Whether the copy was written for the very file `target`: a file
    // replaced whole since (a later save, a put back) has other bytes at
    // those offsets.
    bool isFor(const FileStatus& target) const;
};

std::string encodeCopyAside(const FileStatus& target, std::uint64_t offset, std::string_view bytes);

// Nothing when `text` is not a whole copy aside, or one that reaches past
// kDefaultReadCap.
std::optional<CopyAside> parseCopyAside(std::string_view text);

// The copies of a run go to one file kept beside the target's folder (in
// its parent), named "." + target + ".aside." + 16 hexadecimal digits.
std::string asideFileNameFor(std::string_view target);
// The target name of such a file, when `file` is one.
std::optional<std::string_view> asideTarget(std::string_view file);

}  // namespace skarbo::host
