#pragma once
// The reference texts (exit statuses, environment, files) mark code as
// docs/cli.md writes it, between backticks: docs/cli.md takes them as they
// are, the man page sets the code in bold, and --help drops the marks.
#include <string>
#include <string_view>

namespace skarbo::cli {

std::string withoutCodeMarks(std::string_view text);

// `text` broken into lines of at most `width` columns (a longer word keeps
// a line of its own), the first line indented by `firstIndent` spaces and
// the others by `indent`; each line ends with a line break.
std::string wrapped(std::string_view text, std::size_t width, std::size_t firstIndent, std::size_t indent);

}  // namespace skarbo::cli
