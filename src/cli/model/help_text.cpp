#include "cli/model/help_text.h"

#include "cli/model/about.h"
#include "cli/model/examples.h"
#include "cli/model/exit_statuses.h"
#include "cli/model/marked_text.h"

namespace skarbo::cli {

namespace {

constexpr std::size_t kWidth = 79;
// Where the descriptions of options and commands start.
constexpr std::size_t kColumn = 30;

// "  NAME  description", the description wrapped at kColumn; on a line of
// its own when the name reaches that column.
std::string row(const std::string& name, const std::string& description) {
    const std::string head = "  " + name;
    if (description.empty()) return head + "\n";
    const std::string text = wrapped(description, kWidth, kColumn, kColumn);
    if (head.size() < kColumn) return head + text.substr(head.size());
    return head + "\n" + text;
}

}  // namespace

HelpFormatter::HelpFormatter() {
    // This program's words for CLI11's.
    label("SUBCOMMAND", "COMMAND");
    label("Positionals", "Arguments");
}

// The program's help with the usage line first, then the description.
std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
    if (mode == CLI::AppFormatMode::Sub) return CLI::Formatter::make_help(app, std::move(name), mode);
    return make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) + make_groups(app, mode) +
           make_subcommands(app, mode) + "\n" + make_footer(app);
}

// "-h, --help" where CLI11 writes "-h,--help".
std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
    std::string name = CLI::Formatter::make_option_name(option, positional);
    for (std::size_t at = name.find(','); at != std::string::npos; at = name.find(',', at + 2))
        name.replace(at, 1, ", ");
    return name;
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : wrapped(description, kWidth, 0, 0);
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool positional) const {
    return row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    return row(command->get_display_name(true), command->get_description());
}

// "Usage: skarbo-cli frop [OPTIONS] PATH": the arguments people give, not
// the hidden one that catches arguments no command takes.
std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    std::string text = get_label("Usage") + ":" + (name.empty() ? "" : " ") + name;
    if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); }).empty())
        text += " [" + get_label("OPTIONS") + "]";
    for (const CLI::Option* option : app->get_options([](const CLI::Option* option) {
             return option->get_positional() && !option->get_group().empty();
         }))
        text += " " + make_option_usage(option);
    if (!app->get_subcommands({}).empty()) text += " " + get_label("SUBCOMMAND");
    return text + "\n";
}

// Every run parses its command line, and few of them show help: the notes,
// wrapped from the reference tables, are written only for the help shown.
std::string HelpFormatter::make_footer(const CLI::App* app) const {
    const std::string footer = app->get_parent() == nullptr ? programHelpFooter() : commandHelpFooter(app->get_name());
    return footer.empty() ? std::string() : footer + "\n";
}

std::string programHelpFooter() {
    std::string text = "Run 'skarbo-cli COMMAND --help' for the options and examples of each command.\n";
    text += wrapped(kArguments, kWidth, 0, 0);
    text += "\nOutput:\n";
    text += wrapped(kStreams, kWidth, 2, 2);
    text += wrapped("The JSON forms, and all of this in full: " + std::string(kGuidePath) +
                        "; the man page: man skarbo-cli.",
                    kWidth, 2, 2);
    text += "\nExit status:\n";
    for (const ExitStatus& status : exitStatuses()) {
        text += "  " + std::to_string(status.status) + "  " + std::string(status.meaning);
        text += status.cases.empty() ? "\n" : ":\n";
        for (std::string_view each : status.cases) text += wrapped("- " + withoutCodeMarks(each), kWidth, 5, 7);
    }
    text += "\nExamples:\n";
    for (const Example& example : examples()) text += "  " + std::string(example.line) + "\n";
    text.pop_back();  // CLI11 ends the help with a line break of its own
    return text;
}

std::string commandHelpFooter(std::string_view command) {
    std::string text = "Examples:";
    for (const Example& example : examples())
        if (example.command == command) text += "\n  " + std::string(example.line);
    return text;
}

}  // namespace skarbo::cli
