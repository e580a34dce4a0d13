// skarbo-cli: the engine, the Trash mover and the history from a terminal.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/model/command_line.h"
#include "cli/output.h"
#include "host/system/environment.h"

using namespace skarbo::cli;

namespace {

// The usage error for what the parser refused, in this program's words.
int parseError(const CLI::App& app, const CLI::ParseError& error) {
    const auto parsed = app.get_subcommands();
    const std::string name = parsed.empty() ? std::string() : parsed.front()->get_name();
    // CLI11 checks for a missing path before it looks at what it could
    // not place; the argument it could not place is the better message
    // ("scan -x.app" is an unknown option, not a missing path). A "--" it
    // kept is the end of the options, not an option.
    for (const auto& left : parsed.empty() ? app.remaining() : parsed.front()->remaining()) {
        if (left == "--") continue;
        if (left.starts_with("-") && left != "-") return usageError("unknown option " + left, name);
        if (parsed.empty()) return usageError("unknown command " + left);
        return usageError("unexpected argument " + left, name);
    }
    // "--dry-run=0": a flag was given a value.
    const std::string message = error.what();
    constexpr std::string_view kFlagValue = " was given a disallowed flag override";
    if (message.ends_with(kFlagValue)) {
        const std::string flag = message.substr(0, message.size() - kFlagValue.size());
        return usageError((flag.size() == 1 ? "-" : "--") + flag + " takes no value", name);
    }
    return usageError(message, name);
}

}  // namespace

int main(int argc, char** argv) {
    // The command is the first argument; the program's own options
    // (--help, --version) come before any.
    CommandLine commandLine(argc > 1 ? std::string_view(argv[1]) : std::string_view());
    CLI::App& app = commandLine.app;

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion&) {
        std::cout << "skarbo-cli " << SKARBO_VERSION << '\n';
        return kExitSuccess;
    } catch (const CLI::ParseError& e) {
        return parseError(app, e);
    }
    if (!commandLine.surplus.empty()) {
        const auto parsed = app.get_subcommands();
        return usageError("unexpected argument " + commandLine.surplus.front(),
                          parsed.empty() ? std::string() : parsed.front()->get_name());
    }

    // Every command works under the home folder: without one, nothing is
    // read or moved.
    if (skarbo::host::homeFolder().empty()) {
        printMessage(skarbo::host::missingHomeFolderMessage());
        return kExitFailure;
    }
    const int status = [&] {
        if (commandLine.apps && commandLine.apps->parsed()) return appsCommand(commandLine.appsOptions);
        if (commandLine.scan && commandLine.scan->parsed()) return scanCommand(commandLine.scanOptions);
        if (commandLine.frop && commandLine.frop->parsed()) return fropCommand(commandLine.fropOptions);
        if (commandLine.history && commandLine.history->parsed()) return historyCommand(commandLine.historyOptions);
        if (commandLine.restore && commandLine.restore->parsed()) return restoreCommand(commandLine.restoreOptions);
        return usageError("a command is needed");
    }();
    // A result that never reached its reader (a full disk, a pipe whose
    // reader went away while SIGPIPE is ignored) is not a success, whatever
    // the command did.
    std::cout.flush();
    if (status == kExitSuccess && !std::cout) {
        printMessage("The result could not be written to standard output.");
        return kExitFailure;
    }
    return status;
}
