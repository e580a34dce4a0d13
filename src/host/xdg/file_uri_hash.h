#pragma once
// The name the desktop's thumbnailers and AppImage integration tools give
// the files they make for one file: the MD5 of its file:// URI.
#include <optional>
#include <string>

namespace skarbo::host {

// The lowercase hexadecimal MD5 of the file:// URI of the absolute path
// `path`, the URI percent-encoded as the thumbnail rules form it
// ("file:///home/me/My%20App.AppImage"). Nothing for a relative path or one
// that cannot be written as a URI.
std::optional<std::string> fileUriHash(const std::string& path);

}  // namespace skarbo::host
