// Any bytes, read as a property list (XML or binary) for its string values
// and for an app-groups array: a clean refusal or a value, never a crash; and
// the two readers agree on what a top-level dictionary is.
#include "host/bundle/property_list.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string key = "com.apple.security.application-groups";
    const auto dictionary = skarbo::host::parseStringDictionary(bytes);
    const auto array = skarbo::host::parseStringArray(bytes, key);
    if (array) {
        // An array under the key means a dictionary whose value there is no string.
        if (!dictionary || dictionary->count(key) != 0) std::abort();
    }
    return 0;
}
