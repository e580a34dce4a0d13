#pragma once
// The command line of skarbo-cli: its commands with their arguments and
// options, each with the help people read. The program parses with it, and
// --help, the man page and the shell completions are all made from it, so
// none of them can name an option the program does not take.
#include <CLI/CLI.hpp>

#include <string_view>

#include "cli/commands.h"

namespace skarbo::cli {

class CommandLine {
public:
    // Every command with its options; or, when `onlyCommand` is a command's
    // name, that command alone with its options. A run parses one command,
    // and making the others was a good part of a short command's time.
    // Arguments that start with that command are parsed the same either
    // way; for any other `onlyCommand`, every command is there, without its
    // options.
    explicit CommandLine(std::string_view onlyCommand = {});
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // What parsing fills in: the options of the command given.
    AppsOptions appsOptions;
    ScanOptions scanOptions;
    FropOptions fropOptions;
    HistoryOptions historyOptions;
    RestoreOptions restoreOptions;
    // Arguments the command has no place for; any one is a usage error.
    std::vector<std::string> surplus;

    CLI::App app;
    // Null for a command the command line was not made with.
    CLI::App* apps = nullptr;
    CLI::App* scan = nullptr;
    CLI::App* frop = nullptr;
    CLI::App* history = nullptr;
    CLI::App* restore = nullptr;
};

}  // namespace skarbo::cli
