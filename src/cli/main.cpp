// skarbo-cli: the engine, the Trash mover and the history from a terminal.
#include <iostream>

#include "cli/commands.h"

namespace {

constexpr const char* kUsage = R"(Usage: skarbo-cli COMMAND [OPTIONS]

Commands:
  apps [--root DIR]... [--json]   List the installed applications. Each --root
                                  replaces the default folders (/Applications
                                  and ~/Applications).
  scan PATH [--json]              List what an application left in ~/Library.
  frop PATH [--all | --only ITEM...] [--dry-run] [--yes] [--json]
                                  Move the application and the items a review
                                  would select (or all, or only the ITEMs) to
                                  the Trash, journaling each step.
  history [--search TEXT] [--json]
                                  List past frops, newest first.

Options:
  --help      Show this text.
  --version   Show the version.

Exit status: 0 on success, 1 when the work failed, 2 on a usage error.
)";

}  // namespace

namespace skarbo::cli {

int usageError(const std::string& message) {
    std::cerr << "skarbo-cli: " << message << " (see skarbo-cli --help)\n";
    return 2;
}

}  // namespace skarbo::cli

int main(int argc, char** argv) {
    using namespace skarbo::cli;
    Arguments args(argv + 1, argv + argc);
    if (args.empty()) return usageError("a command is needed");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "skarbo-cli " << SKARBO_VERSION << '\n';
        return 0;
    }
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (command == "apps") return appsCommand(args);
    if (command == "scan") return scanCommand(args);
    if (command == "frop") return fropCommand(args);
    if (command == "history") return historyCommand(args);
    return usageError("unknown command '" + command + "'");
}
