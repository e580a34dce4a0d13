#include "host/text/format.h"

#include <array>

namespace skarbo::host {

namespace {

struct Unit {
    const char* name;
    int decimals;
    std::uint64_t size;  // bytes in one unit
};

// Decimal units, with the precision a file browser shows for each.
constexpr std::array<Unit, 6> kUnits = {{
    {"KB", 0, 1'000ULL},
    {"MB", 1, 1'000'000ULL},
    {"GB", 2, 1'000'000'000ULL},
    {"TB", 2, 1'000'000'000'000ULL},
    {"PB", 2, 1'000'000'000'000'000ULL},
    {"EB", 2, 1'000'000'000'000'000'000ULL},
}};

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t value = 1;
    for (int i = 0; i < exponent; ++i) value *= 10;
    return value;
}

std::string formatMagnitude(std::uint64_t bytes) {
    if (bytes == 0) return "Zero KB";
    if (bytes == 1) return "1 byte";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";

    // Rounded in integers (half up) so no value is ever a binary fraction
    // away from its neighbour; a value that rounds up to 1000 of a unit is
    // shown in the next one.
    for (std::size_t u = 0; u < kUnits.size(); ++u) {
        const Unit& unit = kUnits[u];
        const std::uint64_t scale = powerOfTen(unit.decimals);
        const std::uint64_t step = unit.size / scale;  // bytes per last shown digit
        const std::uint64_t scaled = bytes / step + (bytes % step >= (step + 1) / 2 ? 1 : 0);
        if (scaled >= 1000 * scale && u + 1 < kUnits.size()) continue;

        std::string text = std::to_string(scaled / scale);
        std::string fraction = std::to_string(scaled % scale + scale).substr(1);  // zero-padded
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        if (!fraction.empty()) text += "." + fraction;
        return text + " " + unit.name;
    }
    return {};  // not reached: the last unit takes every remaining value
}

}  // namespace

std::string formatByteCount(std::int64_t bytes) {
    if (bytes < 0) {
        // Negate in unsigned arithmetic so the smallest value does not overflow.
        const std::uint64_t magnitude = 0 - static_cast<std::uint64_t>(bytes);
        return "-" + formatMagnitude(magnitude);
    }
    return formatMagnitude(static_cast<std::uint64_t>(bytes));
}

std::string abbreviatingWithTilde(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    if (home.empty()) return std::string(path);
    if (path == home) return "~";
    if (home == "/") return std::string(path);  // "/x" is not "~x"
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return "~" + std::string(path.substr(home.size()));
    return std::string(path);
}

}  // namespace skarbo::host
