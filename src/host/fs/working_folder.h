#pragma once
#include <string>
#include <string_view>

namespace skarbo::host {

// `path` made absolute against the process's working folder and standardized.
std::string absolutePath(std::string_view path);

}  // namespace skarbo::host
