#pragma once
// What skarbo-cli reads and writes besides its command line: the
// environment variables it looks at and the files it uses, for the man
// page's ENVIRONMENT and FILES. Code is marked with backticks (see
// cli/model/marked_text.h).
#include <span>
#include <string_view>

namespace skarbo::cli {

struct Described {
    std::string_view name;     // "HOME", "~/.local/share/Trash"
    std::string_view meaning;  // one or more sentences
};

std::span<const Described> environmentVariables();
std::span<const Described> files();

}  // namespace skarbo::cli
