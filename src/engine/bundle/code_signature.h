#pragma once
// Reads the entitlements property list embedded in a Mach-O executable's code
// signature. The file is outside input: every offset, count and length is
// checked against the file size before use.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skarbo {

// Reads exactly `length` bytes at `offset` into `out`; false when it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, void* out, std::size_t length)>;

// The entitlements XML (blob 0xfade7171 in slot 5 of the embedded signature
// SuperBlob) of a thin or fat Mach-O file of `fileSize` bytes; the arm64
// slice is preferred, then x86_64, then the first. Nothing when the file is
// not Mach-O, has no signature or no entitlements, or is malformed.
std::optional<std::string> embeddedEntitlements(std::uint64_t fileSize, const ReadAt& readAt);

}  // namespace skarbo
