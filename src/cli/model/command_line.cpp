#include "cli/model/command_line.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "cli/model/about.h"
#include "cli/model/help_text.h"

namespace skarbo::cli {

namespace {

// The commands, in the order the help lists them, each with what its help
// says it does.
struct CommandText {
    const char* name;
    const char* description;
};
constexpr CommandText kCommands[] = {
    {"apps",
     "List the installed applications: the bundles and AppImages of /Applications, ~/Applications, ~/AppImages and "
     "~/.local/bin."},
    {"scan", "List what an application left in ~/Library, with the review's selection marked."},
    {"frop",
     "Move the application and the items a review would select (or all of them, or only the given ones) to the "
     "Trash, the bundle first, journaling each step. Asks first unless --yes is given."},
    {"history", "List past frops, newest first."},
    {"restore",
     "Put back from the Trash what a past frop moved there (or only the given items), the bundle last. Asks first "
     "unless --yes is given."},
};

CLI::App* addCommand(CLI::App& app, const char* name, const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Commands");
    return command;
}

// An empty path, id or item would be read as the working folder, or as
// the start of every id: it is refused as a usage error instead.
const CLI::Validator kNotEmpty(
    [](const std::string& value) {
        return value.empty() ? std::string("an empty value is not allowed") : std::string();
    },
    "", "not empty");

// An option that takes one value and may be repeated for more. Each use
// takes exactly one value, so that a path after it is the command's own.
CLI::Option* addRepeatable(CLI::App* command, const char* name, std::vector<std::string>& values,
                           const char* description, const char* valueName) {
    return command->add_option(name, values, description)
        ->option_text(valueName)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(kNotEmpty);
}

// Arguments beyond the command's own, kept rather than refused by the
// parser: a command with room for one more argument keeps a "--" to itself,
// so that everything after it is an argument, "--json" included. A hidden
// option: no help, man page or completion names it.
void addSurplus(CLI::App* command, std::vector<std::string>& surplus) {
    command->add_option("surplus", surplus)->group("");
}

}  // namespace

CommandLine::CommandLine(std::string_view onlyCommand) : app(std::string(kDescription), std::string(kProgramName)) {
    // The formatter writes the notes under each help, too.
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string(kProgramName) + " " + SKARBO_VERSION, "Show the version and exit");
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.require_subcommand(1);
    app.fallthrough(false);
    // A flag takes no value: "--dry-run=0" must not turn a dry run off.
    app.option_defaults()->disable_flag_override();

    // The command asked for alone, with its options; every command, each
    // with its options, when none is named; every command without options
    // when what is named is no command (an option, a mistake), so that the
    // parser can tell which commands there are.
    const bool named = std::any_of(std::begin(kCommands), std::end(kCommands),
                                   [onlyCommand](const CommandText& command) { return onlyCommand == command.name; });
    const auto add = [this, named, onlyCommand](std::string_view name) -> CLI::App* {
        const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                           [name](const CommandText& each) { return name == each.name; });
        if (named && onlyCommand != name) return nullptr;
        return addCommand(app, command->name, command->description);
    };
    const auto withOptions = [onlyCommand](const CLI::App* command) {
        return command && (onlyCommand.empty() || onlyCommand == command->get_name());
    };

    apps = add("apps");
    if (withOptions(apps)) {
        addRepeatable(apps, "--root", appsOptions.roots, "List the applications of DIR instead (repeatable)", "DIR");
        apps->add_flag("--json", appsOptions.json, "Print one JSON document");
        addSurplus(apps, surplus);
    }

    scan = add("scan");
    if (withOptions(scan)) {
        scan->add_option("PATH", scanOptions.path, "The application bundle or AppImage")->required()->check(kNotEmpty);
        scan->add_flag("--json", scanOptions.json, "Print one JSON document");
        scan->add_flag("-v,--verbose", scanOptions.verbose,
                       "Tell on standard error which locations were probed for which name, and why each one that "
                       "exists was left out");
        addSurplus(scan, surplus);
    }

    frop = add("frop");
    if (withOptions(frop)) {
        frop->add_option("PATH", fropOptions.path, "The application bundle or AppImage")->required()->check(kNotEmpty);
        CLI::Option* all = frop->add_flag("--all", fropOptions.all, "Every item of the review");
        CLI::Option* only =
            addRepeatable(frop, "--only", fropOptions.only,
                          "Only this item of the review; repeat for more (the bundle is not included unless named)",
                          "ITEM");
        all->excludes(only);
        frop->add_flag("-n,--dry-run", fropOptions.dryRun, "List what would move, in order, and move nothing");
        frop->add_flag("-y,--yes", fropOptions.yes, "Move without asking");
        frop->add_flag("--json", fropOptions.json, "Print one JSON document");
        addSurplus(frop, surplus);
    }

    history = add("history");
    if (withOptions(history)) {
        history
            ->add_option("--search", historyOptions.search,
                         "Keep the entries whose application, or the items whose path, kind or match note, contain "
                         "TEXT (letter case and accents ignored)")
            ->option_text("TEXT");
        history->add_flag("--json", historyOptions.json, "Print one JSON document");
        addSurplus(history, surplus);
    }

    restore = add("restore");
    if (withOptions(restore)) {
        restore
            ->add_option("ID", restoreOptions.id, "The frop's id, as skarbo-cli history --json gives it, or its start")
            ->required()
            ->check(kNotEmpty);
        addRepeatable(restore, "--only", restoreOptions.only, "Only this item of the frop; repeat for more", "ITEM");
        restore->add_flag("-n,--dry-run", restoreOptions.dryRun, "List what would be put back, in order");
        restore->add_flag("-y,--yes", restoreOptions.yes, "Put back without asking");
        restore->add_flag("--json", restoreOptions.json, "Print one JSON document");
        addSurplus(restore, surplus);
    }
}

}  // namespace skarbo::cli
