#pragma once
// The records a folder's entries come in from the kernel (getdents64), read
// straight from the buffer the kernel filled, as the tree walk and the
// folder listings read them. Every record is checked to lie within what the
// kernel returned before anything of it is read.
#include <dirent.h>

#include <cstddef>
#include <cstring>
#include <optional>

namespace skarbo::host {

struct DirectoryRecord {
    const char* name;    // NUL-terminated, inside the record
    unsigned char type;  // d_type: DT_DIR, DT_LNK, ..., or DT_UNKNOWN
    std::size_t length;  // of the whole record: where the next one starts
};

// The record at `pos` of the `end` bytes at `records`; nothing when it does
// not fit them (the folder is then read no further).
inline std::optional<DirectoryRecord> directoryRecordAt(const char* records, std::size_t pos, std::size_t end) {
    constexpr std::size_t kNameOffset = offsetof(struct dirent64, d_name);
    if (pos >= end || end - pos <= kNameOffset) return std::nullopt;
    unsigned short length = 0;
    std::memcpy(&length, records + pos + offsetof(struct dirent64, d_reclen), sizeof length);
    if (length <= kNameOffset || length > end - pos) return std::nullopt;
    const char* record = records + pos;
    if (std::memchr(record + kNameOffset, '\0', length - kNameOffset) == nullptr) return std::nullopt;
    unsigned char type = DT_UNKNOWN;
    std::memcpy(&type, record + offsetof(struct dirent64, d_type), sizeof type);
    return DirectoryRecord{record + kNameOffset, type, length};
}

// "." and "..", which every folder lists and no walk or listing reports.
inline bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace skarbo::host
