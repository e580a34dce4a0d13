/*
 * Splits an Exec= line into arguments and takes the program's base name from them.
 * execProgramName() works on the result of splitExecLine(), steps over a leading env with its
 * options and assignments, and gives nothing when the program cannot be told.
 */
#include "engine/appimage/exec_line.h"

namespace skarbo {

std::optional<std::vector<std::string>> splitExecLine(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    // Tells an empty quoted argument from no argument at all: `a "" b` gives three arguments, the
    // second one empty.
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                // A closing quote does not end the argument, only a blank does: `"a b"c` is the
                // single argument `a bc`.
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' || exec[i + 1] == '\\')) {
                current += exec[++i];
            } else {
                // A backslash before any other character is kept as an ordinary one.
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inArgument) arguments.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied before the next
            // argument.
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == '"')
            quoted = true;
        else
            current += c;
    }
    if (quoted) return std::nullopt;
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

namespace {

std::string baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// env's options that take the next argument as their value.
bool takesValue(std::string_view option) {
    return option == "-u" || option == "--unset" || option == "-C" || option == "--chdir";
}

}  // namespace

std::optional<std::string> execProgramName(std::string_view exec) {
    const auto arguments = splitExecLine(exec);
    if (!arguments || arguments->empty()) return std::nullopt;
    std::size_t at = 0;
    if (baseName((*arguments)[0]) == "env") {
        // For `env -u HOME A=1 /usr/bin/tool` the index passes "-u" with its value, then "A=1",
        // and stops at 4, which gives "tool".
        for (at = 1; at < arguments->size(); ++at) {
            const std::string& argument = (*arguments)[at];
            if (argument == "--") {
                ++at;
                break;
            }
            // env -S splits a string of its own: the program is somewhere in it.
            if (argument == "-S" || argument.starts_with("--split-string") ||
                (argument.starts_with("-S") && !argument.starts_with("--")))
                return std::nullopt;
            if (takesValue(argument)) {
                ++at;
                continue;
            }
            if (argument.starts_with('-') || argument.find('=') != std::string::npos) continue;
            break;
        }
        // `env -u` leaves the index at 3 with two arguments, hence the test for greater or equal.
        if (at >= arguments->size()) return std::nullopt;
    }
    const std::string name = baseName((*arguments)[at]);
    if (name.empty() || name.find('%') != std::string::npos || name == "." || name == "..") return std::nullopt;
    return name;
}

}  // namespace skarbo
