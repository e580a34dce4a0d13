#pragma once
// The subcommands of skarbo-cli. Each takes the arguments after its name and
// returns the process's exit code: 0 success, 1 failure, 2 usage error.
#include <string>
#include <vector>

namespace skarbo::cli {

using Arguments = std::vector<std::string>;

int appsCommand(const Arguments& args);
int scanCommand(const Arguments& args);
int fropCommand(const Arguments& args);
int historyCommand(const Arguments& args);

// Prints "skarbo-cli: <message>" and a hint on one line to standard error; returns 2.
int usageError(const std::string& message);

}  // namespace skarbo::cli
