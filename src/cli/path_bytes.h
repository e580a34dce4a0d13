#pragma once
// A path in JSON without loss. JSON text is Unicode, while a path on this
// host is any bytes but NUL: a path whose bytes are not UTF-8 comes out in
// its "path" field with U+FFFD in place of the bad bytes, and beside it, in
// "pathBytes", as the base64 (RFC 4648, with padding) of its exact bytes,
// which a script decodes to reach the file.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace skarbo::cli {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isUtf8(std::string_view text);

// `bytes` in base64, with "=" padding.
std::string base64(std::string_view bytes);

// Sets json["path"] to `path`, and json["pathBytes"] to its bytes when they
// are not UTF-8.
void putPath(nlohmann::json& json, const std::string& path);

}  // namespace skarbo::cli
