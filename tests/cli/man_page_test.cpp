// skarbo-cli(1) as groff renders it: every command, option, example, exit
// status, variable and file of the command line and its tables, with the
// words as written, in the sections a man page reader expects.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/model/command_line.h"
#include "cli/model/examples.h"
#include "cli/model/exit_statuses.h"
#include "cli/model/marked_text.h"
#include "cli/model/surroundings.h"
#include "cli/reference/man_page.h"
#include "cli/reference/program_reference.h"
#include "program_run.h"

namespace {

namespace fx = skarbo::testing;
namespace cli = skarbo::cli;
namespace ref = skarbo::cli::reference;

// Runs of white space as one space: the renderer fills lines as it likes.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct Rendered {
    std::string warnings;
    std::vector<std::string> headings;             // the .SH lines, in order
    std::map<std::string, std::string> sections;  // heading -> its text, collapsed
};

// The page as a terminal shows it, on lines long enough that nothing is
// hyphenated, with the minus signs and hyphens of the UTF-8 device as '-'.
Rendered render(const std::string& page) {
    const auto run = fx::runProgram({"/usr/bin/groff", "-man", "-Tutf8", "-ww", "-rLL=2000n", "-P-cbou"},
                                    {{"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"}, page, {}, {}});
    EXPECT_EQ(run.status, 0) << run.err;
    Rendered rendered;
    rendered.warnings = run.err;
    std::string text = run.out;
    for (const std::string dash : {"\u2010", "\u2212"})
        for (auto at = text.find(dash); at != std::string::npos; at = text.find(dash, at)) text.replace(at, 3, "-");
    std::string current;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A heading is a line at the left margin, in capitals; the running
        // header and footer hold the page's title and are left out.
        const bool heading = !line.empty() && line.front() != ' ' && line.find("SKARBO") == std::string::npos &&
                             line.find("Skarbo ") == std::string::npos;
        if (heading) {
            current = line;
            rendered.headings.push_back(line);
        } else if (!current.empty()) {
            rendered.sections[current] += line + "\n";
        }
    }
    for (auto& [heading, body] : rendered.sections) body = collapsed(body);
    return rendered;
}

std::string manPageOf(const CLI::App& app) { return ref::manPage(ref::describe(app), "9.8.7", "2026-12-14"); }

TEST(ManPage, TellsEveryPartOfTheCommandLineInItsSection) {
    const cli::CommandLine commandLine;
    const ref::ProgramReference program = ref::describe(commandLine.app);
    const Rendered page = render(manPageOf(commandLine.app));
    EXPECT_EQ(page.warnings, "");
    EXPECT_EQ(page.headings, (std::vector<std::string>{"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS",
                                                       "EXAMPLES", "EXIT STATUS", "ENVIRONMENT", "FILES",
                                                       "SEE ALSO"}));
    auto section = [&page](const std::string& heading) {
        const auto found = page.sections.find(heading);
        return found == page.sections.end() ? std::string() : found->second;
    };

    EXPECT_EQ(section("NAME"), "skarbo-cli - list, scan and remove applications from a terminal");
    for (const auto& option : program.options)
        EXPECT_NE(section("OPTIONS").find(option.longName()), std::string::npos) << option.longName();

    // Each command's subsection: its synopsis, description, arguments and
    // every option but --help, each with its description.
    const std::string commands = section("COMMANDS");
    std::vector<std::size_t> starts;
    for (const auto& command : program.commands) {
        starts.push_back(commands.find(command.name + " " + ref::synopsis(program, command)));
        ASSERT_NE(starts.back(), std::string::npos) << command.name << "\nin: " << commands;
        if (starts.size() > 1) {
            EXPECT_GT(starts.back(), starts[starts.size() - 2]) << command.name;
        }
    }
    starts.push_back(commands.size());
    for (std::size_t i = 0; i < program.commands.size(); ++i) {
        const auto& command = program.commands[i];
        SCOPED_TRACE(command.name);
        const std::size_t at = starts[i], end = std::max(starts[i + 1], at);
        const std::string own = commands.substr(at, end - at);
        EXPECT_NE(own.find(command.description), std::string::npos) << own;
        for (const auto& argument : command.arguments)
            EXPECT_NE(own.find(argument.name + " " + argument.description + "."), std::string::npos) << own;
        for (const auto& option : command.options) {
            if (option.longName() == "--help") continue;
            std::string tag;
            for (const auto& name : option.names) tag += (tag.empty() ? "" : ", ") + name;
            if (!option.valueName.empty()) tag += " " + option.valueName;
            EXPECT_NE(own.find(tag + " " + option.description), std::string::npos) << tag << "\nin: " << own;
        }
    }

    for (const auto& example : cli::examples())
        EXPECT_NE(section("EXAMPLES").find(std::string(example.line) + " " + std::string(example.purpose)),
                  std::string::npos)
            << example.line;
    const std::string statuses = section("EXIT STATUS");
    for (const auto& status : cli::exitStatuses()) {
        EXPECT_NE(statuses.find(std::to_string(status.status) + " " + std::string(status.meaning)),
                  std::string::npos)
            << statuses;
        for (const auto& each : status.cases)
            EXPECT_NE(statuses.find("\u2022 " + cli::withoutCodeMarks(each)), std::string::npos) << each;
    }
    for (const auto& [heading, entries] : {std::pair{"ENVIRONMENT", cli::environmentVariables()},
                                           std::pair{"FILES", cli::files()}})
        for (const auto& entry : entries)
            EXPECT_NE(section(heading).find(std::string(entry.name) + " " + cli::withoutCodeMarks(entry.meaning)),
                      std::string::npos)
                << entry.name << "\nin: " << section(heading);
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        EXPECT_NE(section("ENVIRONMENT").find(variable), std::string::npos) << variable;
    for (const char* file : {"org.skarbo.Skarbo/History", "/Trash", "Skarbo.conf", "/usr/share/doc/skarbo/cli.md"})
        EXPECT_NE(section("FILES").find(file), std::string::npos) << file;
}

// Words that roff would take for a request, an escape or a hyphen come out
// as they were written.
TEST(ManPage, TextThatLooksLikeRoffComesOutAsWritten) {
    CLI::App app("A program.", "skarbo-cli");
    app.set_help_flag("-h,--help", "Show this help and exit");
    std::string value;
    bool flag = false;
    CLI::App* command = app.add_subcommand("odd", ".starts with a dot, as a request would");
    command->add_option("--in", value, "'starts with a quote; a \\ backslash, \\fB not a font")->option_text("DIR");
    command->add_flag("--plain-text", flag, "\u201cquoted\u201d, see --in or -h; well-known words keep hyphens");

    const std::string source = manPageOf(app);
    Rendered page = render(source);
    EXPECT_EQ(page.warnings, "");
    const std::string commands = page.sections["COMMANDS"];
    for (const char* expected : {".starts with a dot, as a request would.",
                                 "--in DIR 'starts with a quote; a \\ backslash, \\fB not a font.",
                                 "--plain-text \u201cquoted\u201d, see --in or -h; well-known words keep hyphens."})
        EXPECT_NE(commands.find(expected), std::string::npos) << expected << "\nin: " << commands;
    // Options are minus signs, so that a copied one still works, and are
    // never hyphenated; a hyphen inside a word stays one.
    EXPECT_NE(source.find("see \\%\\-\\-in or \\%\\-h; well-known"), std::string::npos) << source;
    EXPECT_NE(source.find("\\fB\\%\\-\\-plain\\-text\\fR"), std::string::npos) << source;
}

TEST(ManPage, AValueNoShellKnowsHowToCompleteIsRefused) {
    CLI::App app("A program.", "skarbo-cli");
    std::string value;
    app.add_subcommand("odd", "Odd.")->add_option("--colour", value, "A colour")->option_text("COLOUR");
    try {
        ref::describe(app);
        ADD_FAILURE() << "a value named COLOUR was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("--colour"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("COLOUR"), std::string::npos) << error.what();
    }
}

}  // namespace
