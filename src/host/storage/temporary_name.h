#pragma once
// The names of the temporary files this program's writes leave in a folder
// while they last: ".NAME.<16 hexadecimal digits>.tmp" for the target NAME.
// Hidden, so a listing that skips hidden files never takes a stale one
// (left by a crash) for an entry; random, so two writers never share one.
// Private to storage.
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

// 16 random hexadecimal digits.
std::string randomHexSuffix();

// Whether `text` is 16 hexadecimal digits as randomHexSuffix makes them.
bool isRandomHexSuffix(std::string_view text);

// A fresh temporary name for the target `name`.
std::string temporaryNameFor(std::string_view name);

// The target name of a temporary file, when `file` is one.
std::optional<std::string_view> temporaryTarget(std::string_view file);

}  // namespace skarbo::host
