/*
 * Copies ranges at absolute offsets out of memory or an open file, filling the whole request or
 * failing.
 */
#include "host/appimage/byte_source.h"

#include <cstring>

#include "host/fs/io.h"

namespace skarbo::host {

bool MemorySource::readAt(std::uint64_t offset, void* out, std::size_t length) const {
    // Testing `offset` first keeps the subtraction from wrapping, which `offset + length` could
    // do.
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    if (length > 0) std::memcpy(out, bytes_.data() + offset, length);
    return true;
}

bool FileSource::readAt(std::uint64_t offset, void* out, std::size_t length) const {
    if (offset > size_ || length > size_ - offset) return false;
    const auto read = readFullAt(file_, out, length, offset);
    return read && *read == length;
}

}  // namespace skarbo::host
