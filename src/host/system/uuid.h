#pragma once
// Random (version 4) UUIDs: the names of the history's files, and the ids
// by which a frop is told apart from every other.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

// A random (version 4) UUID. Its text form is the canonical one with
// upper-case digits, 8-4-4-4-12.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // Sixteen bytes of the kernel's random source, with the version and
    // variant bits set. Throws std::runtime_error as randomBytes does.
    static Uuid random();
    // The 8-4-4-4-12 hexadecimal form, either letter case; nothing otherwise.
    static std::optional<Uuid> fromString(std::string_view text);
    std::string toString() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace skarbo::host
