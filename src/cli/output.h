#pragma once
// What skarbo-cli writes besides its results: messages and questions on
// standard error, each on one line that starts with the program's name, and
// the exit codes. A path, an id or a value the user gave may hold any byte:
// every control character in a message is escaped, so that no message can
// pass for two, or steer the terminal.
#include <string>
#include <string_view>

namespace skarbo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// `text` with its control characters written as escapes: "\n", "\r", "\t",
// "\x1b" (and any other C0 character or DEL), "\u0085" for the C1
// characters; a backslash is doubled so that the escapes read back.
std::string escapedControls(std::string_view text);

// "skarbo-cli: <message>" on standard error.
void printMessage(std::string_view message);
// "skarbo-cli: <path>: <message>" on standard error.
void printMessage(std::string_view path, std::string_view message);

// "skarbo-cli: <question> [y/N] " on standard error, the answer left to
// the caller.
void printQuestion(std::string_view question);

// "skarbo-cli: <message> (see skarbo-cli [COMMAND] --help)"; returns 2.
int usageError(std::string_view message, std::string_view command = {});

}  // namespace skarbo::cli
