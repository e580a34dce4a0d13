/*
 * Builds temporary names and takes them apart again; both directions share kDigits and kSuffix, so
 * they must change together.
 */
#include "host/storage/temporary_name.h"

#include <algorithm>
#include <cstdint>

#include "host/system/random.h"

namespace skarbo::host {

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kDigits = 16;

}  // namespace

bool isRandomHexSuffix(std::string_view text) {
    return text.size() == kDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string randomHexSuffix() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, high half first: 0xa7 becomes "a7", so 8 bytes make the 16
    // digits.
    for (std::uint8_t byte : randomBytes(kDigits / 2)) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

std::string temporaryNameFor(std::string_view name) {
    return "." + std::string(name) + "." + randomHexSuffix() + std::string(kSuffix);
}

std::optional<std::string_view> temporaryTarget(std::string_view file) {
    // The shortest name accepted has 23 bytes: two dots, one byte of target, 16 digits and 4 of
    // suffix. This also keeps the subtractions below from wrapping.
    if (file.size() < 1 + 1 + 1 + kDigits + kSuffix.size() || file.front() != '.' || !file.ends_with(kSuffix))
        return std::nullopt;
    if (!isRandomHexSuffix(file.substr(file.size() - kSuffix.size() - kDigits, kDigits))) return std::nullopt;
    if (file[file.size() - kSuffix.size() - kDigits - 1] != '.') return std::nullopt;
    // A view into `file`, valid only while those bytes live. For 23 bytes its length is 23 - 4 -
    // 16 - 2 = 1.
    return file.substr(1, file.size() - kSuffix.size() - kDigits - 2);
}

}  // namespace skarbo::host
