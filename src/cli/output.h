#pragma once
// What skarbo-cli writes besides its results: messages on standard error,
// each on one line that starts with the program's name, and the exit codes.
#include <string>
#include <string_view>

namespace skarbo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// "skarbo-cli: <message>" on standard error.
void printMessage(std::string_view message);
// "skarbo-cli: <path>: <message>" on standard error.
void printMessage(std::string_view path, std::string_view message);

// "skarbo-cli: <message> (see skarbo-cli [COMMAND] --help)"; returns 2.
int usageError(std::string_view message, std::string_view command = {});

}  // namespace skarbo::cli
