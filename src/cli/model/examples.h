#pragma once
// Examples of skarbo-cli at work, each with what it does: --help shows the
// command lines, each command's --help its own, and the man page lists
// them all with their purpose.
#include <span>
#include <string_view>

namespace skarbo::cli {

struct Example {
    std::string_view command;  // the command it shows, e.g. "frop"
    std::string_view line;     // the whole command line
    std::string_view purpose;  // one sentence
};

std::span<const Example> examples();

}  // namespace skarbo::cli
