#pragma once
// The application bundle a file lies in.
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

// The folder of the application bundle that holds the executable at
// `executablePath`: the nearest folder above it whose name ends in ".app",
// letter case ignored, with something before the ".app". Nothing when there
// is none.
std::optional<std::string> enclosingApplicationBundle(std::string_view executablePath);

}  // namespace skarbo::host
