#pragma once
// Randomness from the kernel, for identifiers that must not repeat.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skarbo::host {

// `count` bytes from the kernel's random source (getrandom, else
// /dev/urandom). Throws std::runtime_error only when neither can be read,
// which on a working Linux system does not happen.
std::vector<std::uint8_t> randomBytes(std::size_t count);

}  // namespace skarbo::host
