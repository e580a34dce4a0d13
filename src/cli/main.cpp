// skarbo-cli: the engine, the Trash mover and the history from a terminal.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "host/system/environment.h"

namespace {

using namespace skarbo::cli;

constexpr const char* kDescription =
    "Removes a desktop application without losing anything else: lists the applications, shows what one of "
    "them left in ~/Library, and moves the application and the chosen items to the Trash, journaling every "
    "step in a history. Nothing is ever deleted.";

constexpr const char* kFooter = R"(Run 'skarbo-cli COMMAND --help' for the options and an example of each command.
Paths may be relative to the working folder; '--' ends the options.

Output:
  Results go to standard output; with --json as one JSON document (its forms
  are described in docs/cli.md). Questions, progress and every message about
  a failure go to standard error, each line starting with 'skarbo-cli:'. The
  frop question is answered on the terminal, never on standard input.

Exit status:
  0  success
  1  failure: a refused application, a frop or put back that left something
     in place, a history that cannot be read, a root that is not a folder, no
     home folder
  2  usage error: an unknown command or option, a missing value or path

Examples:
  skarbo-cli apps
  skarbo-cli scan ~/Applications/Example.app
  skarbo-cli frop ~/Applications/Example.app --dry-run
  skarbo-cli history --search Example
  skarbo-cli restore 4F2A --dry-run)";

// CLI11's help with the usage line first, then the description, and
// "-h, --help" where CLI11 writes "-h,--help": the forms people and man-page
// generators expect.
class Formatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return CLI::Formatter::make_help(app, std::move(name), mode);
        std::string text = make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) +
                           make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
        return text;
    }

    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string name = CLI::Formatter::make_option_name(option, positional);
        for (std::size_t at = name.find(','); at != std::string::npos; at = name.find(',', at + 2))
            name.replace(at, 1, ", ");
        return name;
    }
};

CLI::App* command(CLI::App& app, const char* name, const char* description, const char* example) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->group("Commands");
    sub->footer(std::string("Example:\n  ") + example);
    return sub;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(kDescription, "skarbo-cli");
    auto formatter = std::make_shared<Formatter>();
    // This program's words for CLI11's.
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->label("Positionals", "Arguments");
    app.formatter(formatter);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("skarbo-cli ") + SKARBO_VERSION, "Show the version and exit");
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.require_subcommand(1);
    app.fallthrough(false);

    AppsOptions apps;
    CLI::App* appsCommandLine =
        command(app, "apps", "List the installed applications of /Applications and ~/Applications.",
                "skarbo-cli apps --root /Volumes/Tools/Applications --json");
    appsCommandLine->add_option("--root", apps.roots, "List the applications of DIR instead (repeatable)")
        ->option_text("DIR")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    appsCommandLine->add_flag("--json", apps.json, "Print one JSON document");

    ScanOptions scan;
    CLI::App* scanCommandLine =
        command(app, "scan", "List what an application left in ~/Library, with the review's selection marked.",
                "skarbo-cli scan ~/Applications/Example.app --verbose");
    scanCommandLine->add_option("PATH", scan.path, "The application bundle")->required();
    scanCommandLine->add_flag("--json", scan.json, "Print one JSON document");
    scanCommandLine->add_flag("-v,--verbose", scan.verbose,
                              "Tell on standard error which locations were probed for which name, and why each "
                              "one that exists was left out");

    FropOptions frop;
    CLI::App* fropCommandLine =
        command(app, "frop",
                "Move the application and the items a review would select (or all of them, or only the given "
                "ones) to the Trash, the bundle first, journaling each step. Asks first unless --yes is given.",
                "skarbo-cli frop ~/Applications/Example.app --only ~/Library/Caches/Example --yes");
    fropCommandLine->add_option("PATH", frop.path, "The application bundle")->required();
    CLI::Option* all = fropCommandLine->add_flag("--all", frop.all, "Every item of the review");
    CLI::Option* only =
        fropCommandLine
            ->add_option("--only", frop.only,
                         "Only this item of the review; repeat for more (the bundle is not included unless named)")
            ->option_text("ITEM")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    all->excludes(only);
    fropCommandLine->add_flag("-n,--dry-run", frop.dryRun, "List what would move, in order, and move nothing");
    fropCommandLine->add_flag("-y,--yes", frop.yes, "Move without asking");
    fropCommandLine->add_flag("--json", frop.json, "Print one JSON document");

    HistoryOptions history;
    CLI::App* historyCommandLine = command(app, "history", "List past frops, newest first.",
                                           "skarbo-cli history --search \"Application Support\" --json");
    historyCommandLine->add_option("--search", history.search,
                                   "Keep the entries whose application, or the items whose path, kind or match "
                                   "note, contain TEXT (letter case and accents ignored)")
        ->option_text("TEXT");
    historyCommandLine->add_flag("--json", history.json, "Print one JSON document");

    RestoreOptions restore;
    CLI::App* restoreCommandLine =
        command(app, "restore",
                "Put back from the Trash what a past frop moved there (or only the given items), the bundle last. "
                "Asks first unless --yes is given.",
                "skarbo-cli restore 4F2A --only ~/Library/Caches/Example --yes");
    restoreCommandLine->add_option("ID", restore.id, "The frop's id from skarbo-cli history, or its start")
        ->required();
    restoreCommandLine
        ->add_option("--only", restore.only, "Only this item of the frop; repeat for more")
        ->option_text("ITEM")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    restoreCommandLine->add_flag("-n,--dry-run", restore.dryRun, "List what would be put back, in order");
    restoreCommandLine->add_flag("-y,--yes", restore.yes, "Put back without asking");
    restoreCommandLine->add_flag("--json", restore.json, "Print one JSON document");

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
        const auto parsed = app.get_subcommands();
        const std::string name = parsed.empty() ? std::string() : parsed.front()->get_name();
        // CLI11 checks for a missing path before it looks at what it could
        // not place; the argument it could not place is the better message
        // ("scan -x.app" is an unknown option, not a missing path).
        const auto left = parsed.empty() ? app.remaining() : parsed.front()->remaining();
        if (!left.empty() && left.front().starts_with("-") && left.front() != "-")
            return usageError("unknown option " + left.front(), name);
        if (!left.empty() && parsed.empty()) return usageError("unknown command " + left.front());
        return usageError(e.what(), name);
    }

    // Every command works under the home folder: without one, nothing is
    // read or moved.
    if (skarbo::host::homeFolder().empty()) {
        printMessage(skarbo::host::missingHomeFolderMessage());
        return kExitFailure;
    }
    const int status = [&] {
        if (appsCommandLine->parsed()) return appsCommand(apps);
        if (scanCommandLine->parsed()) return scanCommand(scan);
        if (fropCommandLine->parsed()) return fropCommand(frop);
        if (historyCommandLine->parsed()) return historyCommand(history);
        if (restoreCommandLine->parsed()) return restoreCommand(restore);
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
