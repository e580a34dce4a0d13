#pragma once
// Texts shown to the user for numbers and paths.
#include <cstdint>
#include <string>
#include <string_view>

namespace skarbo::host {

// Byte count in the file-size style with decimal units: "Zero KB", "1 byte",
// "999 bytes", "1 KB", "1.2 MB", "1.23 GB".
std::string formatByteCount(std::int64_t bytes);

// The home folder prefix replaced by "~".
std::string abbreviatingWithTilde(std::string_view path, std::string_view home);

}  // namespace skarbo::host
