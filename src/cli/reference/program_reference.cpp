/*
 * Turns the CLI11 app into plain values and writes the synopsis of a command from them. describe()
 * reads the program's own options and then each subcommand through readOptions(), which sorts
 * positional options into arguments and hands the others to optionReference(). Strings are copied,
 * so the result does not depend on the app afterwards. A value that cannot be described ends the
 * reading with an exception that names the command and the option.
 */
#include "cli/reference/program_reference.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace skarbo::cli::reference {

namespace {

// The value names the command line uses and what each one holds.
constexpr std::array<std::pair<std::string_view, ValueKind>, 5> kValueKinds = {{
    {"PATH", ValueKind::path},
    {"ITEM", ValueKind::path},
    {"DIR", ValueKind::folder},
    {"ID", ValueKind::historyId},
    {"TEXT", ValueKind::text},
}};

ValueKind valueKind(const std::string& valueName, const std::string& where) {
    // The comparison is exact, case included. Both PATH and ITEM give ValueKind::path.
    for (const auto& [name, kind] : kValueKinds)
        if (name == valueName) return kind;
    throw std::runtime_error(where + ": no shell completion is known for the value " + valueName);
}

OptionReference optionReference(const CLI::Option& option, const std::string& command) {
    OptionReference reference;
    // CLI11 gives the names without dashes. Short names must go in before long ones, because
    // longName() takes the last; an option with only a short name answers with that one.
    for (const auto& name : option.get_snames()) reference.names.push_back("-" + name);
    for (const auto& name : option.get_lnames()) reference.names.push_back("--" + name);
    reference.description = option.get_description();
    // A flag expects no items, so its value name stays empty, which is how the writers tell a flag
    // from an option with a value.
    if (option.get_items_expected_max() > 0) {
        reference.valueName = option.get_option_text();
        if (reference.valueName.empty())
            throw std::runtime_error(command + " " + reference.longName() + ": the value has no name");
        reference.value = valueKind(reference.valueName, command + " " + reference.longName());
    }
    // TakeAll keeps every value given, so only such an option counts as repeatable.
    reference.repeatable = option.get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll;
    // All names of an excluded option are stored, so a search by any one of them finds it.
    for (const CLI::Option* other : option.get_excludes()) {
        for (const auto& name : other->get_snames()) reference.excludes.push_back("-" + name);
        for (const auto& name : other->get_lnames()) reference.excludes.push_back("--" + name);
    }
    std::sort(reference.excludes.begin(), reference.excludes.end());  // the set is in pointer order
    return reference;
}

// Every option of `app` in the order --help gives them; positional ones
// become arguments.
void readOptions(const CLI::App& app, const std::string& where, std::vector<OptionReference>& options,
                 std::vector<ArgumentReference>* arguments) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) continue;  // hidden
        if (option->get_positional()) {
            // Only commands have a place for arguments; a positional option on the program itself
            // is an error.
            if (arguments == nullptr) throw std::runtime_error(where + ": arguments are not described");
            const std::string name = option->get_name(true);
            arguments->push_back({name, valueKind(name, where + " " + name), option->get_description(),
                                  option->get_required()});
        } else {
            options.push_back(optionReference(*option, where));
        }
    }
}

}  // namespace

// back() on an empty vector is undefined, hence the check.
std::string OptionReference::longName() const { return names.empty() ? std::string() : names.back(); }

std::string synopsis(const ProgramReference& program, const CommandReference& command) {
    std::string text = program.name + " " + command.name;
    for (const ArgumentReference& argument : command.arguments)
        text += " " + (argument.required ? argument.name : "[" + argument.name + "]");
    // "-n | --dry-run": every name of the option, the short one first.
    const auto written = [](const OptionReference& option) {
        std::string names;
        for (const std::string& name : option.names) names += (names.empty() ? "" : " | ") + name;
        return option.valueName.empty() ? names : names + " " + option.valueName;
    };
    // Long names of the options already written. Once --all has taken --only into its bracket,
    // --only is found here and gets no bracket of its own.
    std::vector<std::string> done;
    for (const OptionReference& option : command.options) {
        if (option.longName() == "--help" ||
            std::find(done.begin(), done.end(), option.longName()) != done.end())
            continue;
        // The option and those it excludes that come later, in one bracket.
        std::vector<const OptionReference*> group = {&option};
        // The address tells the option from itself. Comparing the long name is enough, since the
        // excludes hold every name.
        for (const OptionReference& other : command.options)
            if (&other != &option && std::find(option.excludes.begin(), option.excludes.end(), other.longName()) !=
                                         option.excludes.end())
                group.push_back(&other);
        if (group.size() == 1) {
            // The dots stand outside the bracket of a single option, as in "[--only ITEM]...", but
            // inside a shared one they follow their own option: "[--all | --only ITEM...]".
            text += " [" + written(option) + "]" + (option.repeatable ? "..." : "");
            done.push_back(option.longName());
            continue;
        }
        text += " [";
        for (std::size_t i = 0; i < group.size(); ++i) {
            text += (i == 0 ? "" : " | ") + written(*group[i]) + (group[i]->repeatable ? "..." : "");
            done.push_back(group[i]->longName());
        }
        text += "]";
    }
    return text;
}

ProgramReference describe(const CLI::App& app) {
    ProgramReference program;
    program.name = app.get_name();
    program.description = app.get_description();
    readOptions(app, program.name, program.options, nullptr);
    // With an empty filter CLI11 returns every subcommand; without an argument it would return
    // only those found by parsing, and nothing has been parsed here.
    for (const CLI::App* sub : app.get_subcommands({})) {
        CommandReference command;
        command.name = sub->get_name();
        command.description = sub->get_description();
        readOptions(*sub, program.name + " " + command.name, command.options, &command.arguments);
        program.commands.push_back(std::move(command));
    }
    return program;
}

}  // namespace skarbo::cli::reference
