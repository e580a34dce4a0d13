#pragma once
// The exit statuses of skarbo-cli and what leads to each: the one list that
// --help, the man page and docs/cli.md give. Code is marked with backticks
// (see cli/model/marked_text.h).
#include <span>
#include <string_view>

namespace skarbo::cli {

struct ExitStatus {
    int status = 0;
    std::string_view meaning;                 // "failure"
    std::span<const std::string_view> cases;  // what ends with this status; may be empty
};

std::span<const ExitStatus> exitStatuses();

}  // namespace skarbo::cli
