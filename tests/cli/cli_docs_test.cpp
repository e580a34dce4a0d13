// docs/cli.md against the program: every key skarbo-cli prints in JSON is
// described (the commands run on a small world that makes each optional
// field appear), the exit statuses are the program's own list, and the
// synopsis of each command is the one its command line gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/model/command_line.h"
#include "cli/model/exit_statuses.h"
#include "cli/model/marked_text.h"
#include "cli/reference/program_reference.h"
#include "program_run.h"
#include "support/fixtures.h"

namespace {

namespace fx = skarbo::testing;
using nlohmann::json;

void collectKeys(const json& value, std::set<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            keys.insert(key);
            collectKeys(member, keys);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) collectKeys(element, keys);
    }
}

// The values of `key` anywhere in `value`.
void collectValues(const json& value, const std::string& key, std::set<std::string>& values) {
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            if (name == key && member.is_string()) values.insert(member.get<std::string>());
            collectValues(member, key, values);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) collectValues(element, key, values);
    }
}

struct Home {
    fx::TempHome home;
    std::string dataHome = home / ".local/share";

    fx::ProgramRun cli(std::vector<std::string> args) const {
        args.insert(args.begin(), SKARBO_CLI);
        return fx::runProgram(args, {{"HOME=" + home.path(), "XDG_DATA_HOME=" + dataHome, "PATH=/usr/bin:/bin",
                                      "LC_ALL=C.UTF-8"},
                                     "",
                                     {},
                                     {}});
    }
};

TEST(CliDocs, EveryPrintedKeyAndValueIsDescribed) {
    std::vector<json> documents;
    const auto keep = [&documents](const fx::ProgramRun& run) {
        try {
            documents.push_back(json::parse(run.out));
        } catch (const json::exception& error) {
            ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << run.out << run.err;
        }
    };

    // A frop that moves everything, one whose bundle the Trash refuses, and
    // the history of both.
    Home moved;
    const std::string one = fx::makeBundle(moved.home / "Applications", "One.app", fx::appInfo("One", "org.ex.one"));
    const std::string two = fx::makeBundle(moved.home / "Applications", "Two.app", fx::appInfo("Two", "org.ex.two"));
    fx::writeFile(moved.home / "Library/Caches/org.ex.one/blob", "cache");
    fx::writeFile(moved.home / "Library/Logs/One/log", "log");
    fx::writeFile(moved.home / "Library/Caches/org.ex.two/blob", "cache");
    keep(moved.cli({"apps", "--root", moved.home / "Applications", "--json"}));
    keep(moved.cli({"scan", one, "--json"}));
    keep(moved.cli({"frop", one, "--dry-run", "--json"}));
    keep(moved.cli({"frop", one, "--yes", "--json"}));
    fx::writeFile(moved.home / "in-the-way", "");
    moved.dataHome = moved.home / "in-the-way/share";
    keep(moved.cli({"frop", two, "--yes", "--json"}));
    keep(moved.cli({"history", "--json"}));
    // A put back of the first frop, one of whose items is refused, and the
    // history after it.
    const json entries = json::parse(moved.cli({"history", "--json"}).out)["entries"];
    std::string oneId;
    for (const auto& entry : entries)
        if (entry["appName"] == "One") oneId = entry["id"].get<std::string>();
    fx::writeFile(moved.home / "Library/Caches/org.ex.one", "in the way");
    moved.dataHome = moved.home / ".local/share";
    keep(moved.cli({"restore", oneId, "--dry-run", "--json"}));
    keep(moved.cli({"restore", oneId, "--yes", "--json"}));
    keep(moved.cli({"history", "--json"}));

    // A frop whose history cannot be written, and a history that cannot be read.
    Home unwritable;
    const std::string three =
        fx::makeBundle(unwritable.home / "Applications", "Three.app", fx::appInfo("Three", "org.ex.three"));
    fx::writeFile(unwritable.home / "Library/Application Support/org.skarbo.Skarbo", "in the way");
    keep(unwritable.cli({"frop", three, "--yes", "--json"}));
    keep(unwritable.cli({"history", "--json"}));

    // A path whose bytes are not UTF-8.
    Home latin1;
    const std::string cafe =
        fx::makeBundle(latin1.home / "Applications", "Caf\xE9.app", fx::appInfo("Cafe", "org.ex.cafe"));
    keep(latin1.cli({"scan", cafe, "--json"}));

    std::set<std::string> keys;
    for (const auto& document : documents) collectKeys(document, keys);
    // The world is meant to show every optional field; a missing one means the
    // test no longer looks at it.
    for (const char* key : {"trashPath", "trashStamp", "errorMessage", "historyError", "notice", "historyId",
                            "dateText", "bundleIdentifier", "total", "dryRun", "result", "state", "putBackDate",
                            "running", "pathBytes"})
        EXPECT_TRUE(keys.contains(key)) << key << " was never printed";

    const std::string docs = fx::readFile(SKARBO_CLI_DOCS);
    for (const auto& key : keys) EXPECT_NE(docs.find("`" + key + "`"), std::string::npos) << key;

    for (const char* field : {"outcome", "result", "state"}) {
        std::set<std::string> values;
        for (const auto& document : documents) collectValues(document, field, values);
        EXPECT_FALSE(values.empty()) << field;
        for (const auto& value : values)
            EXPECT_NE(docs.find("`" + value + "`"), std::string::npos) << field << " " << value;
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// "failure: a; b; c", as the guide's table writes a status.
std::string guideText(const skarbo::cli::ExitStatus& status) {
    std::string text(status.meaning);
    for (std::size_t i = 0; i < status.cases.size(); ++i) text += (i == 0 ? ": " : "; ") + std::string(status.cases[i]);
    return text;
}

TEST(CliDocs, TheExitStatusesAreOneListInTheGuideAndInHelp) {
    // The guide's table: "| 1 | failure: ... |" under "| status | meaning |".
    std::map<int, std::string> guide;
    bool inTable = false;
    for (const auto& line : linesOf(fx::readFile(SKARBO_CLI_DOCS))) {
        if (line == "| status | meaning |") inTable = true;
        if (!inTable) continue;
        if (!line.starts_with("|")) break;
        const auto second = line.find(" | ", 2);
        if (line.starts_with("| ") && second != std::string::npos && std::isdigit(static_cast<unsigned char>(line[2])))
            guide[std::stoi(line.substr(2))] = line.substr(second + 3, line.size() - second - 5);
    }
    std::map<int, std::string> program;
    for (const auto& status : skarbo::cli::exitStatuses()) program[status.status] = guideText(status);
    EXPECT_EQ(guide, program);

    // --help: every status and every case, in order, whatever the wrapping.
    const Home home;
    const auto run = home.cli({"--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto start = run.out.find("Exit status:\n");
    ASSERT_NE(start, std::string::npos) << run.out;
    std::string help;
    for (char c : run.out.substr(start, run.out.find("\n\n", start) - start)) {
        if (c == '\n') c = ' ';
        if (c != ' ' || (!help.empty() && help.back() != ' ')) help += c;
    }
    std::size_t at = 0;
    for (const auto& status : skarbo::cli::exitStatuses()) {
        at = help.find(" " + std::to_string(status.status) + " " + std::string(status.meaning), at);
        ASSERT_NE(at, std::string::npos) << status.meaning << " not in order in: " << help;
        for (const auto& each : status.cases) {
            at = help.find("- " + skarbo::cli::withoutCodeMarks(each), at);
            ASSERT_NE(at, std::string::npos) << each << " not in order in: " << help;
        }
    }
}

TEST(CliDocs, TheGuideShowsEachCommandAsTheCommandLineTakesIt) {
    const skarbo::cli::CommandLine commandLine;
    const auto program = skarbo::cli::reference::describe(commandLine.app);
    std::vector<std::string> expected;
    for (const auto& command : program.commands)
        expected.push_back(skarbo::cli::reference::synopsis(program, command));
    std::vector<std::string> guide;
    for (const auto& line : linesOf(fx::readFile(SKARBO_CLI_DOCS)))
        if (line.starts_with("skarbo-cli ") && line.find('[') != std::string::npos) guide.push_back(line);
    EXPECT_EQ(guide, expected);
}

// A command line made for the one command a run gives has that command as
// the whole one has it, and no other; made for a first argument that is no
// command, it has every command, and the program's help is the same.
TEST(CliDocs, TheCommandLineOfOneCommandHasThatCommandWhole) {
    const skarbo::cli::CommandLine whole;
    for (const char* name : {"apps", "scan", "frop", "history", "restore"}) {
        SCOPED_TRACE(name);
        const skarbo::cli::CommandLine one(name);
        EXPECT_EQ(one.app.get_subcommand(name)->help(), whole.app.get_subcommand(name)->help());
        const std::vector<const CLI::App*> made = {one.apps, one.scan, one.frop, one.history, one.restore};
        EXPECT_EQ(std::count(made.begin(), made.end(), nullptr), 4);
    }
    for (const char* first : {"--help", "--version", "scna", "-x"}) {
        SCOPED_TRACE(first);
        const skarbo::cli::CommandLine other(first);
        EXPECT_EQ(other.app.help(), whole.app.help());
    }
}

// --help of each command names every option by each of its names, as the
// guide's synopsis and the man page do.
TEST(CliDocs, EachCommandsHelpNamesEveryOptionByAllItsNames) {
    const skarbo::cli::CommandLine commandLine;
    const auto program = skarbo::cli::reference::describe(commandLine.app);
    const Home home;
    for (const auto& command : program.commands) {
        SCOPED_TRACE(command.name);
        const auto run = home.cli({command.name, "--help"});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const auto& option : command.options) {
            std::string tag;
            for (const auto& name : option.names) tag += (tag.empty() ? "" : ", ") + name;
            if (!option.valueName.empty()) tag += " " + option.valueName;
            EXPECT_NE(run.out.find("\n  " + tag + " "), std::string::npos) << tag << "\nin:\n" << run.out;
        }
    }
    // The short forms are there to be found.
    std::set<std::string> shortNames;
    for (const auto& command : program.commands)
        for (const auto& option : command.options)
            for (const auto& name : option.names)
                if (name.size() == 2) shortNames.insert(name);
    EXPECT_EQ(shortNames, (std::set<std::string>{"-h", "-n", "-v", "-y"}));
}

}  // namespace
