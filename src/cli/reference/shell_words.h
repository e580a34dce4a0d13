#pragma once
// What the three shell completions share: quoting, and how they find the
// ids of past frops.
#include <string>
#include <string_view>

#include "cli/reference/program_reference.h"

namespace skarbo::cli::reference {

// `text` in single quotes, as bash and zsh read it.
std::string singleQuoted(std::string_view text);
// `text` in single quotes, as fish reads it: there a backslash escapes a
// backslash or a quote.
std::string fishQuoted(std::string_view text);

// What one shell writes to complete each kind of value.
struct ValueCompletions {
    std::string_view path;
    std::string_view folder;
    std::string_view historyId;
    std::string_view text;
};

std::string completionOf(ValueKind kind, const ValueCompletions& completions);

// An awk program that reads `skarbo-cli history --json` and prints one
// line for each entry: its id, a tab, and its application's name. It
// relies on the listing's layout (one member a line, an entry's members six
// spaces in, "appName" before "id"), which the completion tests hold it to.
inline constexpr std::string_view kHistoryIdsAwk =
    R"(/^      "appName": "/ { name = substr($0, 19); sub(/",?$/, "", name); gsub(/\\"/, "\"", name) })"
    R"( /^      "id": "/ { id = substr($0, 14); sub(/",?$/, "", id); print id "\t" name })";

}  // namespace skarbo::cli::reference
