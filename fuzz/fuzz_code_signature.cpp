// Any bytes, read as an executable file: either refused, or the entitlements
// returned are a run of the file's own bytes no larger than the cap. Never a
// crash, never a read outside the file.
#include "engine/bundle/code_signature.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const skarbo::ReadAt readAt = [data, size](std::uint64_t offset, void* out, std::size_t length) {
        // The reader checks its own bounds; a request outside the file is its bug.
        if (offset > size || length > size - offset) std::abort();
        if (length != 0) std::memcpy(out, data + offset, length);
        return true;
    };
    const auto entitlements = skarbo::embeddedEntitlements(size, readAt);
    if (!entitlements) return 0;

    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (entitlements->size() > 1024 * 1024) std::abort();
    if (file.find(*entitlements) == std::string_view::npos) std::abort();
    return 0;
}
