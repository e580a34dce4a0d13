// Any bytes either read as a history entry whose file form reads back equal
// and writes back byte for byte the same, or are refused; never a crash.
#include "host/error/failure.h"
#include "frop/history_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entry = skarbo::decodeHistoryEntry(bytes);
    if (!entry) return 0;

    std::string encoded;
    try {
        encoded = skarbo::encodeHistoryEntry(*entry);
    } catch (const skarbo::host::Failure&) {
        std::abort();  // whatever was read must be writable
    }
    const auto again = skarbo::decodeHistoryEntry(encoded);
    if (!again || !(*again == *entry)) std::abort();
    if (skarbo::encodeHistoryEntry(*again) != encoded) std::abort();
    return 0;
}
