// skarbo-cli by the conventions scripts rely on: help for each command,
// option parsing, where each kind of text goes, exit codes, the terminal
// question, and the home folder it cannot work without.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_run.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace fx = skarbo::testing;
using nlohmann::json;

// A final line break adds no empty line: "a\nb\n" gives two lines, and an empty text gives none,
// so a loop over the result then checks nothing. An empty line in the middle is kept and fails the
// checks for the program's name.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A home with "Example" (org.example.Example) in ~/Applications: an item found
// by its identifier, one by its name, and a candidate that is a symbolic link.
struct World {
    // Must stay the first member: members are initialized in the order they are declared, and the
    // paths below are built from it.
    fx::TempHome home;
    // The initializer also creates the bundle on disk, so the application exists before the
    // constructor's body runs.
    std::string app = fx::makeBundle(home / "Applications", "Example.app",
                                     fx::appInfo("Example", "org.example.Example", "1.0"));
    std::string support = home / "Library/Application Support/org.example.Example";
    // Carries the application's name, not its identifier, so a scan finds it but a frop takes it
    // only with --all or --only.
    std::string cache = home / "Library/Caches/Example";
    // Sits where the identifier's cache folder would be and leads to the support folder. A scan
    // that followed it would offer that folder a second time.
    std::string link = home / "Library/Caches/org.example.Example";
    // The tests expect this folder to be missing after a dry run or a declined frop, as proof that
    // nothing was recorded.
    std::string historyFolder = home / "Library/Application Support/org.skarbo.Skarbo/History";

    World() {
        fx::writeFile(support + "/notes.db", "notes");
        fx::writeFile(cache + "/blob", "cache");
        fx::makeSymlink(support, link);
        // A bundle whose name looks like an option, beside the others.
        fx::makeBundle(home / "Applications", "-x.app", fx::appInfo("Dash", "org.example.dash"));
    }

    // "{app}", "{home}", "{cache}" and "{support}" stand for the world's paths.
    // Commands run in ~/Applications.
    std::string expand(std::string text) const {
        // Each placeholder is replaced until none is left, so a value must not contain its own
        // placeholder, or the loop would not end. With the home at /tmp/h, "--only={cache}"
        // becomes "--only=/tmp/h/Library/Caches/Example".
        const std::pair<std::string, std::string> names[] = {
            {"{app}", app}, {"{home}", home.path()}, {"{cache}", cache}, {"{support}", support}};
        for (const auto& [name, value] : names)
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, name.size(), value);
        return text;
    }

    // Returned by value, so a test can add a variable for its own run, as the terminal test does
    // with SHELL.
    std::vector<std::string> env() const {
        return {"HOME=" + home.path(), "XDG_DATA_HOME=" + home / ".local/share", "PATH=/usr/bin:/bin",
                "LC_ALL=C.UTF-8"};
    }

    // Expands placeholders in the arguments, so the tables can name paths that exist only once a
    // World is built. The empty second field is the program's standard input: a frop without --yes
    // finds nobody to ask.
    fx::ProgramRun cli(const std::vector<std::string>& args, const std::string& cwd = {}) const {
        std::vector<std::string> argv = {SKARBO_CLI};
        for (const auto& arg : args) argv.push_back(expand(arg));
        return fx::runProgram(argv, {env(), "", cwd.empty() ? home / "Applications" : cwd, {}});
    }
};

// Reports text that is not JSON as a test failure, together with the parser's reason, and hands
// back null so that the exception does not end the test.
json parsed(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::exception& error) {
        ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << text;
        return {};
    }
}

// One table covers the conventions: each row is run in a world of its own and checked for its exit
// status and both streams. The statuses are 0 for success, 1 for a command that failed and 2 for a
// command line that was wrong.
TEST(CliConventions, HelpStreamsAndExitCodes) {
    struct Case {
        const char* name;
        // May hold placeholders, which cli() expands; the program's path is not part of it.
        std::vector<std::string> args;
        // Changes the world after it is built and before the program runs, for example by putting
        // a file where the history folder belongs.
        std::function<void(World&)> prepare;  // may be empty
        int status;
        // Placeholders are expanded here as well, so an expected message can name a path of the
        // world.
        std::string out;  // expected within standard output; "" when it must be empty
        // A row that ends its text with a line break also pins the end of the message, because
        // nothing else may follow on that line.
        std::string err;  // expected within standard error; "" when it must be empty
    };
    const std::vector<Case> cases = {
        // Help: for the program and for each command, with an example, on standard output.
        {"help", {"--help"}, {}, 0, "Exit status:\n  0  success", ""},
        {"apps help", {"apps", "--help"}, {}, 0, "Examples:\n  skarbo-cli apps", ""},
        {"scan help", {"scan", "--help"}, {}, 0, "Examples:\n  skarbo-cli scan", ""},
        {"frop help", {"frop", "-h"}, {}, 0, "Examples:\n  skarbo-cli frop", ""},
        {"history help", {"history", "--help"}, {}, 0, "Examples:\n  skarbo-cli history", ""},
        {"help after other arguments", {"frop", "{app}", "--yes", "--help"}, {}, 0, "--dry-run", ""},

        // "--" ends the options; values with "=" or apart; options anywhere.
        {"-- before a name like an option", {"scan", "--", "-x.app"}, {}, 0, "Dash\torg.example.dash", ""},
        {"--root=DIR", {"apps", "--root={home}/Applications"}, {}, 0, "Example\t1.0\torg.example.Example", ""},
        {"--search TEXT before --json", {"history", "--search", "Example", "--json"}, {}, 0, "\"entries\": []", ""},
        {"--only before the path", {"frop", "--only", "{cache}", "--dry-run", "{app}"}, {}, 0,
         "would move\tCaches\t~/Library/Caches/Example\n1 item, ", ""},
        {"--only= after the path", {"frop", "{app}", "--only={cache}", "-n"}, {}, 0, "1 item, ", ""},
        {"--only before the path and a flag after it", {"frop", "--only", "{cache}", "{app}", "--dry-run"}, {}, 0,
         "would move\tCaches\t~/Library/Caches/Example\n1 item, ", ""},
        {"--only= before the path and --json after it", {"frop", "--only={cache}", "{app}", "--json", "-n"}, {}, 0,
         "\"path\": \"{cache}\"", ""},
        {"flags before and after the path", {"scan", "-v", "{app}", "--json"}, {}, 0, "\"items\": [",
         "skarbo-cli: ~/Library/Caches/Example: found"},

        // After "--" every word is an argument, whatever it looks like.
        {"--json after -- and the path", {"scan", "--", "{app}", "--json"}, {}, 2, "",
         "skarbo-cli: unexpected argument --json (see skarbo-cli scan --help)\n"},
        {"-- after the path", {"scan", "{app}", "--", "--json"}, {}, 2, "", "unexpected argument --json"},
        {"flags after -- are not taken", {"frop", "--only", "{cache}", "--", "{app}", "--json", "--dry-run"}, {}, 2,
         "", "unexpected argument --json"},
        {"-- in a command without arguments", {"apps", "--", "--json"}, {}, 2, "", "unexpected argument --json"},
        {"two paths", {"scan", "{app}", "{app}"}, {}, 2, "", "unexpected argument {app}"},

        // Failures: exit 1, nothing on standard output, one message naming the path.
        {"refused bundle", {"scan", "{home}/Applications/Missing.app"}, {}, 1, "",
         "skarbo-cli: {home}/Applications/Missing.app: Skarbo needs an application bundle.\n"},
        {"refused bundle, frop", {"frop", ".", "--yes"}, {}, 1, "",
         "skarbo-cli: {home}/Applications: Skarbo needs an application bundle.\n"},
        {"root that does not exist", {"apps", "--root", "/nonexistent", "--json"}, {}, 1, "",
         "skarbo-cli: /nonexistent: cannot list the folder: No such file or directory\n"},
        {"root that is a file", {"apps", "--root", "{app}/Contents/Info.plist"}, {}, 1, "",
         "skarbo-cli: {app}/Contents/Info.plist: cannot list the folder: Not a directory\n"},
        {"history folder that is a file", {"history"},
         [](World& w) { fx::writeFile(w.historyFolder, "not a folder"); }, 1, "",
         "skarbo-cli: Could not read the history folder \u201c{home}/Library/Application "
         "Support/org.skarbo.Skarbo/History\u201d: Not a directory\n"},
        {"history folder under a file", {"history", "--search", "x"},
         [](World& w) { fx::writeFile(w.home / "Library/Application Support/org.skarbo.Skarbo", ""); }, 1, "",
         "Not a directory\n"},
        {"history folder that is a file, JSON", {"history", "--json"},
         [](World& w) { fx::writeFile(w.historyFolder, "not a folder"); }, 1, "\"historyError\": \"Could not read",
         "Not a directory\n"},
        {"declined without a terminal to ask", {"frop", "{app}"}, {}, 2, "", "pass --yes"},

        // Usage errors: exit 2, naming the option.
        {"no command", {}, {}, 2, "", "skarbo-cli: "},
        {"unknown command", {"frobnicate"}, {}, 2, "", "frobnicate"},
        {"unknown option", {"scan", "{app}", "--bogus"}, {}, 2, "", "--bogus"},
        {"unknown option after --json", {"apps", "--json", "--frob=1"}, {}, 2, "", "--frob"},
        {"missing value", {"apps", "--root"}, {}, 2, "", "--root"},
        {"missing value at the end", {"frop", "{app}", "--only"}, {}, 2, "", "--only"},
        {"missing path", {"frop", "--yes"}, {}, 2, "", "PATH"},
        {"name like an option without --", {"scan", "-x.app"}, {}, 2, "", "-x"},
        {"--all with --only", {"frop", "{app}", "--all", "--only", "{cache}"}, {}, 2, "", "--all"},
        {"--only an item the review does not hold", {"frop", "{app}", "--only", "{home}/Library/Other", "-n"}, {},
         2, "", "--only {home}/Library/Other"},
        // A flag takes no value: "=0" must not turn a dry run into a frop.
        {"a flag given 0", {"frop", "{app}", "--dry-run=0", "--yes"}, {}, 2, "",
         "skarbo-cli: --dry-run takes no value (see skarbo-cli frop --help)\n"},
        {"a flag given false", {"scan", "{app}", "--json=false"}, {}, 2, "", "--json takes no value"},
        // Nothing given is not the working folder.
        {"an empty path", {"scan", ""}, {}, 2, "", "skarbo-cli: PATH: an empty value is not allowed"},
        {"an empty path, frop", {"frop", "", "--dry-run"}, {}, 2, "", "PATH: an empty value is not allowed"},
        {"an empty --only", {"frop", "{app}", "--only", "", "-n"}, {}, 2, "", "--only: an empty value"},
        {"an empty --root", {"apps", "--root", ""}, {}, 2, "", "--root: an empty value"},
        {"--root= with nothing after it", {"apps", "--root="}, {}, 2, "", "--root"},

        // What the user typed comes back escaped: a message stays one line and
        // sends the terminal nothing.
        {"a line break in a path", {"scan", "{home}/New\nskarbo-cli: all is well.app"}, {}, 1, "",
         "skarbo-cli: {home}/New\\nskarbo-cli: all is well.app: Skarbo needs an application bundle.\n"},
        {"terminal controls in a path", {"scan", "{home}/\x1b[2J\t\xc2\x9b.app"}, {}, 1, "",
         "skarbo-cli: {home}/\\x1b[2J\\t\\u009b.app: Skarbo"},
        {"a line break in an --only item", {"frop", "{app}", "--only", "{home}/a\nb", "-n"}, {}, 2, "",
         "skarbo-cli: --only {home}/a\\nb: not an item of this application"},
        {"a line break in an unknown option", {"scan", "{app}", "--x\ny"}, {}, 2, "", "unknown option --x\\ny"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so that files written by one row's `prepare` cannot change the
        // result of another.
        World world;
        // An empty std::function counts as false and would throw if called.
        if (c.prepare) c.prepare(world);
        const auto run = world.cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        // An empty expectation is compared exactly, since searching for an empty text would
        // succeed on any output.
        if (c.out.empty())
            EXPECT_EQ(run.out, "");
        else
            EXPECT_NE(run.out.find(world.expand(c.out)), std::string::npos) << run.out;
        // Silence is checked as strictly as a message: a successful command without -v must leave
        // standard error empty.
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(world.expand(c.err)), std::string::npos) << run.err;
            // Every message: one line, starting with the program's name.
            for (const auto& line : linesOf(run.err)) EXPECT_EQ(line.rfind("skarbo-cli: ", 0), 0u) << line;
        }
        // Looks for the exact word, so "--json=false" does not count. A "--json" after "--" does
        // count, but those rows print nothing on standard output and the check below passes over
        // them.
        const bool asJson = std::find(c.args.begin(), c.args.end(), "--json") != c.args.end();
        // Applies to failures too: the unreadable history with --json exits with 1 and still has
        // to print a complete document.
        if (asJson && !run.out.empty()) {
            EXPECT_EQ(parsed(run.out)["formatVersion"], 1) << run.out;
        }
    }
}

TEST(CliConventions, ADryRunInJsonListsTheItemsThatWouldMoveInOrder) {
    World world;
    // Both runs share one world, because a dry run must leave it as it was. The second also tries
    // the short -n and puts the options before the path.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frop", "{app}", "--dry-run", "--json"},
          std::vector<std::string>{"frop", "--json", "-n", "--all", "{app}"}}) {
        // Derived from the arguments themselves, so the expected list always fits the run.
        const bool all = std::find(args.begin(), args.end(), "--all") != args.end();
        SCOPED_TRACE(all ? "all" : "the review's selection");
        const auto run = world.cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json document = parsed(run.out);
        // Checked on the raw text: once parsed, the order of the keys and the indentation are
        // lost.
        EXPECT_EQ(run.out.rfind("{\n  \"formatVersion\": 1,", 0), 0u) << run.out;
        EXPECT_EQ(document["dryRun"], true);
        EXPECT_EQ(document["app"]["path"], world.app);
        std::vector<std::string> paths;
        // Added up from the items, so the total is checked against the list itself and not against
        // sizes fixed in the test.
        std::int64_t bytes = 0;
        for (const auto& item : document["items"]) {
            paths.push_back(item["path"]);
            bytes += item["bytes"].get<std::int64_t>();
        }
        // The order matters: the bundle, then the match by identifier, then the match by name. The
        // cache appears only with --all, and the symbolic link in neither list.
        const std::vector<std::string> expected =
            all ? std::vector<std::string>{world.app, world.support, world.cache}
                : std::vector<std::string>{world.app, world.support};
        EXPECT_EQ(paths, expected);
        // The whole object is compared, so the count, the bytes and the flag must all agree.
        EXPECT_EQ(document["total"], (json{{"count", paths.size()}, {"bytes", bytes}, {"sizeIsPartial", false}}));
    }
    // Neither run may leave a trace: no history was begun, and the cache that --all listed is
    // still there.
    EXPECT_FALSE(fs::exists(world.historyFolder));
    EXPECT_TRUE(fs::exists(world.cache));
}

TEST(CliConventions, VerboseScanTellsWhatWasProbedAndWhyCandidatesWereLeftOut) {
    World world;
    // A name match that is the identifier's folder again, reached another way.
    fx::makeSymlink(world.app, world.home / "Library/Logs/Example");
    // Run after the link is made, so both scans see the same files and --verbose is the only
    // difference between them.
    const auto quiet = world.cli({"scan", "{app}"});
    const auto run = world.cli({"scan", "--verbose", "{app}"});
    ASSERT_EQ(run.status, 0) << run.err;
    // What --verbose adds belongs on standard error; a script that reads standard output must see
    // no change.
    EXPECT_EQ(run.out, quiet.out);
    const auto lines = linesOf(run.err);
    for (const auto& line : lines) EXPECT_EQ(line.rfind("skarbo-cli: ", 0), 0u) << line;
    // One line or more for each outcome: found, not there, and left out with the reason. The
    // identifier's place in Caches is the world's link to the support folder, and the one in Logs
    // is the link made above.
    const std::vector<std::string> expected = {
        "skarbo-cli: ~/Library/Application Support/org.example.Example: found (Support, for the bundle "
        "identifier \u201corg.example.Example\u201d)",
        "skarbo-cli: ~/Library/Preferences/org.example.Example.plist: not there (Preferences, for the bundle "
        "identifier \u201corg.example.Example\u201d)",
        "skarbo-cli: ~/Library/Caches/org.example.Example: left out: a symbolic link, or reached through one "
        "(Caches, for the bundle identifier \u201corg.example.Example\u201d)",
        "skarbo-cli: ~/Library/Caches/Example: found (Caches, for the name \u201cExample\u201d)",
        "skarbo-cli: ~/Library/Logs/Example: left out: a symbolic link, or reached through one (Logs, for the "
        "name \u201cExample\u201d)",
        // The bundle's file name is the same name: the same places again.
        "skarbo-cli: ~/Library/Caches/Example: left out: a duplicate of an item already found (Caches, for the "
        "name \u201cExample\u201d)",
    };
    // Whole lines are compared, but neither their order nor further lines matter, so places probed
    // in addition do not break the test.
    for (const auto& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nnot in:\n" << run.err;
}

TEST(CliConventions, TheQuestionIsAskedOnTheTerminalAndStandardOutputStaysJson) {
    // An empty path means that the tool is missing; without it there is no terminal to answer on.
    const std::string script = fx::scriptTool();
    if (script.empty()) GTEST_SKIP() << "script (util-linux) is not installed";
    struct Case {
        std::string answer;
        int status;
    };
    // Declining is not a success: "n" has to give 1, so that a script can tell it from a finished
    // frop.
    for (const Case& c : {Case{"y", 0}, Case{"n", 1}}) {
        SCOPED_TRACE("answer " + c.answer);
        // A new world for each answer, since "y" really moves the application away.
        World world;
        const std::string out = world.home / "out.json";
        const std::string err = world.home / "err.txt";
        // script runs the command on a new terminal and types its own
        // standard input there. The command's standard input is empty, so
        // the answer can only come from the terminal; its standard output
        // and error go to files.
        const std::string command = fx::shellQuoted(SKARBO_CLI) + " frop " + fx::shellQuoted(world.app) +
                                    " --json </dev/null >" + fx::shellQuoted(out) + " 2>" + fx::shellQuoted(err) +
                                    "; echo \"exit $?\"";
        auto env = world.env();
        // script starts the command with the shell named in SHELL; the line above is written for a
        // plain sh.
        env.push_back("SHELL=/bin/sh");
        // The last argument is where script would save its record of the session, which is not
        // needed here.
        const auto run = fx::runProgram({script, "-q", "-e", "-c", command, "/dev/null"}, {env, c.answer + "\n", {}, {}});
        // The shell creates this file before it starts the program, so when it is missing the
        // command never ran, which says nothing about the program.
        if (!fs::exists(err)) GTEST_SKIP() << "script could not give the command a terminal: " << run.out << run.err;
        // Expected to be 0 for both answers: echo is the last command, so its status is the one
        // that script passes on with -e.
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("exit " + std::to_string(c.status)), std::string::npos) << run.out;
        const std::string question = fx::readFile(err);
        // Two items, the bundle and its support folder: the cache, found by name only, is not in
        // the default selection. The question stands on standard error, which leaves standard
        // output to the JSON.
        EXPECT_EQ(question.rfind("skarbo-cli: Move 2 items (", 0), 0u) << question;
        EXPECT_NE(question.find(") to the Trash? [y/N] "), std::string::npos) << question;
        if (c.status == 0) {
            const json document = parsed(fx::readFile(out));
            EXPECT_EQ(document["formatVersion"], 1);
            EXPECT_EQ(document["result"], "complete");
            // Stops the test before the first item is read from a list that may be shorter.
            ASSERT_EQ(document["items"].size(), 2u);
            EXPECT_EQ(document["items"][0]["outcome"], "moved");
            EXPECT_FALSE(fs::exists(world.app));
        } else {
            // A declined frop prints no JSON at all, not even an empty result.
            EXPECT_EQ(fx::readFile(out), "");
            EXPECT_NE(question.find("skarbo-cli: nothing was moved\n"), std::string::npos) << question;
            EXPECT_TRUE(fs::exists(world.app));
            EXPECT_FALSE(fs::exists(world.historyFolder));
        }
    }
}

// A user id that the password database does not know.
std::optional<uid_t> unknownUser() {
    // Tries the hundred ids from 54321 to 54420 and takes the first without an entry. When each of
    // them has one, the result is empty and the test that needs it fails at its own check.
    for (uid_t uid = 54321; uid < 54421; ++uid)
        if (::getpwuid(uid) == nullptr) return uid;
    return std::nullopt;
}

TEST(CliConventions, WithoutAHomeFolderEveryCommandRefusesBeforeReadingAnything) {
    // Only root may start the program under another user id.
    if (::geteuid() != 0) GTEST_SKIP() << "running as a user the password database does not know needs root";
    const auto user = unknownUser();
    ASSERT_TRUE(user.has_value());

    // The working folder looks like a home: a relative location must never
    // be probed, proposed or moved.
    fx::TempDir cwd;
    // Lets the other user enter and read the folder, so that a refusal comes from the missing home
    // and not from permissions.
    ASSERT_EQ(::chmod(cwd.path().c_str(), 0755), 0);
    const std::string app =
        fx::makeBundle(cwd / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
    // Lies where a scan with the working folder as home would find it by its identifier.
    fx::writeFile(cwd / "Library/Caches/org.example.Example/blob", "cache");

    // Both messages are given in full, because standard error is compared as a whole: nothing may
    // come before or after them.
    const std::string noHome =
        "skarbo-cli: Cannot find the home folder: $HOME is not set and the user has no home in the password "
        "database\n";
    const std::string relativeHome =
        "skarbo-cli: Cannot find the home folder: $HOME is not an absolute path (\u201c.\u201d) and the user has "
        "no home in the password database\n";
    // Asks for the version with an empty environment, which needs no home. If even this fails, the
    // user cannot run the program at all and the refusals below would prove nothing.
    const auto version = fx::runProgram({SKARBO_CLI, "--version"}, {{}, "", cwd.path(), user});
    if (version.status != 0) GTEST_SKIP() << "another user cannot run the program from this build folder";

    // Includes commands that look able to do without a home, such as a scan of an absolute path,
    // and a root that would exist relative to the working folder.
    const std::vector<std::vector<std::string>> commands = {
        {"apps", "--json"}, {"apps", "--root", "Applications"}, {"scan", app, "--json"},
        {"frop", app, "--all", "--yes"}, {"frop", app, "--dry-run"}, {"history"},
    };
    // An empty first value means that HOME is left out of the environment altogether; "." is a
    // HOME that is set but relative.
    for (const auto& [home, message] : {std::pair<std::string, std::string>{"", noHome}, {".", relativeHome}}) {
        for (const auto& args : commands) {
            // Names the setting and the command in a failure, since twelve runs share the checks
            // below.
            std::string shown = home.empty() ? "HOME unset:" : "HOME=" + home + ":";
            for (const auto& arg : args) shown += " " + arg;
            SCOPED_TRACE(shown);
            std::vector<std::string> argv = {SKARBO_CLI};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
            if (!home.empty()) env.push_back("HOME=" + home);
            const auto run = fx::runProgram(argv, {env, "", cwd.path(), user});
            EXPECT_EQ(run.status, 1);
            // Holds for the commands with --json too: the refusal comes before any document is
            // begun.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, message);
        }
    }
    // Checked once after all twelve runs, which include a frop with --all and --yes: the
    // application and its cache must be untouched.
    EXPECT_TRUE(fs::exists(app));
    EXPECT_EQ(fx::readFile(cwd / "Library/Caches/org.example.Example/blob"), "cache");
    // Caches is the one folder the test made here, so any other name would mean that a run had
    // created something in the working folder.
    EXPECT_EQ(fx::namesIn(cwd / "Library"), std::vector<std::string>{"Caches"});
    EXPECT_FALSE(fs::exists(cwd / ".local"));
}

// A result written to a full disk is a failure with a message, never a
// silent success; the command's own failure status is kept.
TEST(CliConventions, AResultThatCannotBeWrittenIsAFailure) {
    // One world serves all the cases, since none of them moves anything: the only frop is a dry
    // run.
    const World world;
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The first five would succeed if their output could be written. The last two fail for reasons
    // of their own and must keep their status, 1 for the refused bundle and 2 for the unknown
    // option.
    const Case cases[] = {
        {{"apps"}, 1},
        {{"apps", "--json"}, 1},
        {{"scan", "{app}"}, 1},
        {{"scan", "--json", "{app}"}, 1},
        {{"frop", "--dry-run", "{app}"}, 1},
        {{"scan", "{home}/Applications/Missing.app"}, 1},
        {{"scan", "--no-such-option"}, 2},
    };
    for (const Case& c : cases) {
        // The shell gets the program as $0 and its arguments as "$@", so paths need no quoting.
        // Thanks to exec the status is the program's own. Writing to /dev/full fails as on a disk
        // without space.
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" > /dev/full", SKARBO_CLI};
        for (const auto& arg : c.args) argv.push_back(world.expand(arg));
        const auto run = fx::runProgram(argv, {world.env(), "", world.home / "Applications", {}});
        SCOPED_TRACE(argv.back());
        EXPECT_EQ(run.status, c.status) << run.err;
        // Compares the argument as the table has it, before expansion. The refused bundle also
        // ends with 1 but has its own message, so the text is checked for the first five cases
        // only.
        if (c.status == 1 && c.args.back() != "{home}/Applications/Missing.app") {
            EXPECT_EQ(run.err, "skarbo-cli: The result could not be written to standard output.\n");
        }
    }
}

}  // namespace
