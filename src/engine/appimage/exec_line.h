#pragma once
// The program a desktop entry's Exec= line starts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarbo {

// The arguments of an Exec= value as the desktop-entry rules split it:
// separated by spaces, an argument in double quotes may hold spaces, and
// inside quotes a backslash escapes '"', '`', '$' and '\'. Nothing when a
// quote is left open.
std::optional<std::vector<std::string>> splitExecLine(std::string_view exec);

// The base name of the program the line starts. A line that runs `env`
// starts the program after env's options and VAR=value assignments; one
// whose program is a field code, empty, or cannot be told (env -S) gives
// nothing.
std::optional<std::string> execProgramName(std::string_view exec);

}  // namespace skarbo
