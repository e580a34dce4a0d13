// skarbo-cli frop and history, run as a user would: a real home, the real
// Trash, and the desktop's own Trash tools to look at the result.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

using Output = fx::ProgramRun;

// Runs `args` (the program first) with exactly the environment `env` and
// `input` on its standard input, which is never a terminal.
Output runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& input = "") {
    return fx::runProgram(args, {env, input, {}, {}});
}

// Looks in three fixed folders, whatever the PATH of the test run, and returns the first
// executable match, or an empty string that callers take as a reason to skip. The full path is
// needed to start the tool, since the PATH passed on to programs does not hold /usr/local/bin.
std::string findInPath(const std::string& tool) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (::access((std::string(folder) + "/" + tool).c_str(), X_OK) == 0) return std::string(folder) + "/" + tool;
    return {};
}

// The null returned after a failure lets the test go on. If it is then held as const, as most
// tests here do, asking it for a key throws, and the test ends with that second report.
json parsed(const Output& output) {
    try {
        return json::parse(output.out);
    } catch (const json::exception& error) {
        ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << output.out;
        return {};
    }
}

// A home with the application "Example": four items found by its bundle
// identifier (the bundle among them) and one found only by its name.
struct FropHome {
    // Must stay the first member: the initialisers of the paths below are computed from it.
    fx::TempHome home;
    std::string bundle;
    std::string support = home / "Library/Application Support/org.example.Example";
    std::string prefs = home / "Library/Preferences/org.example.Example.plist";
    std::string cache = home / "Library/Caches/org.example.Example";
    std::string byName = home / "Library/Application Support/Example";
    // The constructor makes neither this folder nor the Trash, so the existence of either one
    // shows that the program wrote something.
    std::string historyFolder = home / "Library/Application Support/org.skarbo.Skarbo/History";
    std::string trash = home / ".local/share/Trash";
    // Read afresh by env() at each run, so a test can point the program at another data folder
    // after the home is built. The trash member keeps its first value and does not follow such a
    // change.
    std::string dataHome = home / ".local/share";

    // Fills each item with a text of its own, so that a test can recognise a file after it was
    // moved or restored. The folder byName carries the application's name without its identifier,
    // which is what leaves it out of the default selection.
    FropHome() {
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(support + "/notes.db", "notes");
        fx::writeFile(prefs, "<plist>prefs</plist>");
        fx::writeFile(cache + "/blob", "cache");
        fx::writeFile(byName + "/by-name.txt", "by name");
    }

    std::vector<std::string> env() const {
        return {"HOME=" + home.path(), "XDG_DATA_HOME=" + dataHome, "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
    }
    Output cli(std::vector<std::string> args) const {
        args.insert(args.begin(), SKARBO_CLI);
        return runProgram(args, env());
    }
    // The order is that of the review, bundle first, and present() keeps it, so tests can compare
    // the two lists directly.
    std::vector<std::string> all() const { return {bundle, support, prefs, cache, byName}; }
    std::vector<std::string> present() const {
        std::vector<std::string> result;
        // symlink_status does not follow links, so a path counts as present even if it is a link
        // whose target is gone.
        for (const auto& path : all())
            if (fs::exists(fs::symlink_status(path))) result.push_back(path);
        return result;
    }
};

TEST(FropCliTest, ADryRunListsTheSelectionAndMovesNothing) {
    FropHome h;
    const Output run = h.cli({"frop", h.bundle, "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) listed.push_back(line);
    // Four items and the closing total. The folder found by name is missing, since it is not
    // selected by default.
    ASSERT_EQ(listed.size(), 5u) << run.out;
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.end() - 1),
              (std::vector<std::string>{"would move\tApplication\t~/Applications/Example.app",
                                        "would move\tSupport\t~/Library/Application Support/org.example.Example",
                                        "would move\tPreferences\t~/Library/Preferences/org.example.Example.plist",
                                        "would move\tCaches\t~/Library/Caches/org.example.Example"}));
    // Only the count is pinned; the size after the comma depends on what the fixture writes into
    // the bundle.
    EXPECT_EQ(listed.back().rfind("4 items, ", 0), 0u) << listed.back();
    EXPECT_EQ(h.present(), h.all());
    EXPECT_FALSE(fs::exists(h.historyFolder));
    EXPECT_FALSE(fs::exists(h.trash));
}

TEST(FropCliTest, ItemsAnotherApplicationUsesStayUnlessAskedFor) {
    // A second copy of the application (same identifier, the other folder's
    // layout) also finds every identifier item: none of them is moved by
    // default, only the bundle that was named.
    FropHome h;
    // The copy shares the identifier, which makes the Support, Preferences and Caches items
    // shared. The scanned bundle itself is not, so it alone remains in the plan.
    fx::makeBundle(h.home / "Applications/Old", "Example.app", fx::appInfo("Example (old)", "org.example.Example"));

    const Output dryRun = h.cli({"frop", h.bundle, "--dry-run", "--json"});
    ASSERT_EQ(dryRun.status, 0) << dryRun.err;
    const json plan = parsed(dryRun);
    EXPECT_EQ(plan["running"], false);
    std::vector<std::string> listed;
    for (const auto& item : plan["items"]) listed.push_back(item["path"]);
    EXPECT_EQ(listed, std::vector<std::string>{h.bundle}) << dryRun.out;

    const Output run = h.cli({"frop", h.bundle, "--yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The folder found by name stays too, though not because of the copy: it is left out of each
    // frop that does not ask for it.
    EXPECT_EQ(h.present(), (std::vector<std::string>{h.support, h.prefs, h.cache, h.byName}));

    // Asked for by name, a shared item moves like any other.
    FropHome again;
    fx::makeBundle(again.home / "Applications/Old", "Example.app", fx::appInfo("Example (old)", "org.example.Example"));
    // The bundle is not among the paths given with --only, so this moves the shared file alone. A
    // new home is needed because the first one has already lost its bundle.
    const Output only = again.cli({"frop", again.bundle, "--yes", "--only", again.prefs});
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_FALSE(fs::exists(again.prefs));
}

TEST(FropCliTest, WithoutYesAndWithoutATerminalItRefuses) {
    FropHome h;
    // Standard input is empty and not a terminal, so there is nobody to ask. The run must stop as
    // a usage error, with status 2 and a hint at --yes, and not take the end of the input for an
    // answer.
    const Output run = h.cli({"frop", h.bundle});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--yes"), std::string::npos) << run.err;
    EXPECT_EQ(h.present(), h.all());
    EXPECT_FALSE(fs::exists(h.historyFolder));
}

TEST(FropCliTest, YesMovesTheItemsFoundByIdentifierAndJournalsThem) {
    FropHome h;
    const Output run = h.cli({"frop", h.bundle, "--yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole output is compared: one line for each item in the order of the review, then the
    // total. A fifth item or a changed order fails here.
    EXPECT_EQ(run.out,
              "Moved to Trash\t~/Applications/Example.app\n"
              "Moved to Trash\t~/Library/Application Support/org.example.Example\n"
              "Moved to Trash\t~/Library/Preferences/org.example.Example.plist\n"
              "Moved to Trash\t~/Library/Caches/org.example.Example\n"
              "Moved to Trash: 4 items from Example\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(h.present(), std::vector<std::string>{h.byName});
    // The Trash was empty, so the file keeps its own name in the files folder, where the desktop's
    // Trash layout puts the content. Reading it back shows that the content arrived.
    EXPECT_EQ(fx::readFile(h.trash + "/files/org.example.Example.plist"), "<plist>prefs</plist>");

    const Output history = h.cli({"history", "--json"});
    ASSERT_EQ(history.status, 0) << history.err;
    const json listed = parsed(history);
    EXPECT_EQ(listed["formatVersion"], 1);
    EXPECT_EQ(listed["unreadableCount"], 0);
    ASSERT_EQ(listed["entries"].size(), 1u) << history.out;
    const json& entry = listed["entries"][0];
    EXPECT_EQ(entry["appName"], "Example");
    EXPECT_EQ(entry["bundleIdentifier"], "org.example.Example");
    ASSERT_EQ(entry["items"].size(), 4u);
    const std::vector<std::string> order = {h.bundle, h.support, h.prefs, h.cache};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const json& item = entry["items"][i];
        EXPECT_EQ(item["originalPath"], order[i]);
        EXPECT_EQ(item["outcome"], "moved");
        // Has to be fatal, because the next line reads the key from a const value, where an absent
        // key is undefined behaviour.
        ASSERT_TRUE(item.contains("trashPath")) << item;
        EXPECT_TRUE(fs::exists(item["trashPath"].get<std::string>())) << item;
    }
    // The same entry, file for file, is what the history folder holds, with
    // the date also as text and where each item is now.
    json stored = entry;
    // The moment of the run is unknown, so only the length is checked: 24 characters, from the
    // year down to milliseconds and the closing Z.
    EXPECT_EQ(stored["dateText"].get<std::string>().size(), std::string("2001-01-01T00:00:00.000Z").size());
    // dateText and each item's state are added when the history is printed and are not in the
    // stored file, so both are taken off the printed entry before the comparison.
    stored.erase("dateText");
    for (auto& item : stored["items"]) {
        EXPECT_EQ(item["state"], "inTrash");
        item.erase("state");
    }
    // The file's stamp also keeps what tells the Trash item from a later
    // one (its birth time, its information file's date); the document
    // prints the stamp itself.
    json file = json::parse(fx::readFile(h.historyFolder + "/" + entry["id"].get<std::string>() + ".json"));
    // Works the other way round and takes off what only the file holds. Erasing a key that is
    // absent does nothing, so born may be missing, while deletionDate is required by the check
    // before it.
    for (auto& item : file["items"]) {
        EXPECT_TRUE(item["trashStamp"].contains("deletionDate")) << item;
        item["trashStamp"].erase("born");
        item["trashStamp"].erase("deletionDate");
    }
    // With those differences gone the two must be equal in full, so a field that is added to only
    // one of them fails here until this test is told about it.
    EXPECT_EQ(stored, file);
}

TEST(FropCliTest, TheDesktopTrashToolsListAndRestoreWhatWasFropped) {
    const std::string trashList = findInPath("trash-list");
    const std::string trashRestore = findInPath("trash-restore");
    // The tools belong to another package, so their absence skips the test and does not fail it.
    if (trashList.empty() || trashRestore.empty()) GTEST_SKIP() << "trash-cli is not installed";

    FropHome h;
    // --all also takes the folder found by name, which is why nothing at all is left in place.
    ASSERT_EQ(h.cli({"frop", h.bundle, "--all", "--yes"}).status, 0);
    EXPECT_TRUE(h.present().empty());

    // The tools run in the same environment as skarbo-cli and so look for the Trash below the same
    // data folder.
    const Output listed = runProgram({trashList}, h.env());
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The space before and the newline after bound the path, so a longer path that only begins
    // with this one does not count.
    for (const auto& path : h.all())
        EXPECT_NE(listed.out.find(" " + path + "\n"), std::string::npos) << path << " missing from:\n" << listed.out;

    // trash-restore offers the items under the given path and restores the
    // one whose number it reads; this path names exactly one.
    const Output restored = runProgram({trashRestore, h.support}, h.env(), "0\n");
    ASSERT_EQ(restored.status, 0) << restored.out << restored.err;
    EXPECT_EQ(fx::readFile(h.support + "/notes.db"), "notes");
    // Only the chosen folder is back; the other four items must still be in the Trash.
    EXPECT_EQ(h.present(), std::vector<std::string>{h.support});
}

TEST(FropCliTest, OnlyAndAllChooseTheItems) {
    // Each row runs in a home of its own, made in the loop, so the paths are not known when the
    // table is written. Functions without captures work them out from that home. lastLine is
    // looked at only when the status is 0.
    struct Case {
        const char* name;
        std::vector<std::string> (*options)(const FropHome&);
        int status;
        std::string lastLine;
        std::vector<std::string> (*left)(const FropHome&);
    };
    const std::vector<Case> cases = {
        {"--only an item found by name",
         [](const FropHome& h) { return std::vector<std::string>{"--only", h.byName}; }, 0,
         "Moved to Trash: 1 item from Example",
         [](const FropHome& h) { return std::vector<std::string>{h.bundle, h.support, h.prefs, h.cache}; }},
        {"--only two items",
         [](const FropHome& h) { return std::vector<std::string>{"--only", h.cache, "--only=" + h.byName}; }, 0,
         "Moved to Trash: 2 items from Example",
         [](const FropHome& h) { return std::vector<std::string>{h.bundle, h.support, h.prefs}; }},
        {"--all", [](const FropHome&) { return std::vector<std::string>{"--all"}; }, 0,
         "Moved to Trash: 5 items from Example", [](const FropHome&) { return std::vector<std::string>{}; }},
        {"--only a path the review does not hold",
         [](const FropHome& h) {
             // The first path is valid and the second unknown to the review. One unknown path
             // refuses the whole frop, so the valid cache folder stays as well.
             return std::vector<std::string>{"--only", h.cache, "--only", h.home / "Library/Caches/Other"};
         },
         2, "", [](const FropHome& h) { return h.all(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FropHome h;
        std::vector<std::string> args = {"frop", h.bundle, "--yes"};
        const auto options = c.options(h);
        args.insert(args.end(), options.begin(), options.end());
        const Output run = h.cli(args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        if (c.status == 0) {
            // The newline before the text requires at least one line of results above the total.
            EXPECT_NE(run.out.find("\n" + c.lastLine + "\n"), std::string::npos) << run.out;
        } else {
            // The message must name the path that was not found in the review; the valid one given
            // beside it is no help to the user.
            EXPECT_NE(run.err.find(h.home / "Library/Caches/Other"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(h.historyFolder));
        }
        EXPECT_EQ(h.present(), c.left(h));
    }
}

TEST(FropCliTest, ABundleTheTrashRefusesLeavesEverythingAndSaysSo) {
    FropHome h;
    // The home Trash would have to be made under a regular file.
    fx::writeFile(h.home / "not-a-folder", "");
    // No folder can be made below a regular file, so the Trash cannot be created and the system
    // answers with Not a directory. The history lies below Library and is not touched by this, so
    // the failure can still be recorded.
    h.dataHome = h.home / "not-a-folder/share";
    const Output run = h.cli({"frop", h.bundle, "--yes"});
    EXPECT_EQ(run.status, 1);
    // The results on standard output; the failure, naming the bundle, and
    // the notice on standard error.
    EXPECT_EQ(run.out,
              "Not attempted\t~/Library/Application Support/org.example.Example\n"
              "Not attempted\t~/Library/Preferences/org.example.Example.plist\n"
              "Not attempted\t~/Library/Caches/org.example.Example\n");
    std::istringstream lines(run.err);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    ASSERT_EQ(printed.size(), 2u) << run.err;
    // The bundle appears only here and not among the results: standard output lists what was not
    // attempted, standard error what failed.
    EXPECT_EQ(printed[0].rfind("skarbo-cli: " + h.bundle + ": ", 0), 0u) << printed[0];
    EXPECT_NE(printed[0].find("Not a directory"), std::string::npos) << printed[0];
    EXPECT_EQ(printed[1],
              "skarbo-cli: The application could not be moved. Its related files are still in place.");
    EXPECT_EQ(h.present(), h.all());

    const json listed = parsed(h.cli({"history", "--json"}));
    // A frop that moved nothing still leaves an entry, which keeps the reason for each item.
    ASSERT_EQ(listed["entries"].size(), 1u);
    const json& items = listed["entries"][0]["items"];
    ASSERT_EQ(items.size(), 4u);
    // The bundle is tried first, and its failure stops the frop. The three others are recorded as
    // skipped, not failed, and the stored message is the same text that was printed.
    EXPECT_EQ(items[0]["outcome"], "failed");
    EXPECT_EQ("skarbo-cli: " + h.bundle + ": " + items[0]["errorMessage"].get<std::string>(), printed[0]);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(items[i]["outcome"], "skipped") << i;
}

TEST(FropCliTest, HistorySearchNarrowsTheEntries) {
    FropHome h;
    const std::string other =
        fx::makeBundle(h.home / "Applications", "Othér.app", fx::appInfo("Othér", "net.sample.other"));
    fx::writeFile(h.home / "Library/Caches/net.sample.other/blob", "other cache");
    // The order of these two runs matters: the history lists the newest first, so Othér is
    // expected before Example.
    ASSERT_EQ(h.cli({"frop", h.bundle, "--yes"}).status, 0);
    ASSERT_EQ(h.cli({"frop", other, "--yes"}).status, 0);

    struct Case {
        std::string query;
        // Application name and original paths of each entry found, newest first.
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    };
    // An empty query keeps everything, and letter case does not count. A query that fits only some
    // items keeps just those: caches leaves one item in each entry. A label that is only shown on
    // the screen, such as Moved to Trash, is not searched.
    const std::vector<Case> cases = {
        {"", {{"Othér", {other, h.home / "Library/Caches/net.sample.other"}},
              {"Example", {h.bundle, h.support, h.prefs, h.cache}}}},
        {"OTHER", {{"Othér", {other, h.home / "Library/Caches/net.sample.other"}}}},
        {"caches", {{"Othér", {h.home / "Library/Caches/net.sample.other"}}, {"Example", {h.cache}}}},
        {h.prefs, {{"Example", {h.prefs}}}},
        {"Moved to Trash", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("query \"" + c.query + "\"");
        const Output run = h.cli({"history", "--search", c.query, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json listed = parsed(run);
        // Fatal, so that the loop below cannot index past the entries that were found.
        ASSERT_EQ(listed["entries"].size(), c.expected.size()) << run.out;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const json& entry = listed["entries"][i];
            EXPECT_EQ(entry["appName"], c.expected[i].first);
            std::vector<std::string> paths;
            for (const auto& item : entry["items"]) paths.push_back(item["originalPath"]);
            EXPECT_EQ(paths, c.expected[i].second);
        }
    }

    // Without --json: one line per entry, one indented line per item.
    const Output text = h.cli({"history", "--search", "org.example.Example.plist"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\tExample\torg.example.Example\n"
                            "  Moved to Trash\tPreferences\t~/Library/Preferences/org.example.Example.plist\n"),
              std::string::npos)
        << text.out;
    // Two newlines mean one line for the entry and one for its item. The query fits only the
    // Preferences path, so the other three items and their lines must be gone.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 2) << text.out;
}

// A process started from an executable; killed when the object goes.
class RunningProcess {
public:
    // The pointers in argv lead into strings, which must therefore not change once they are taken;
    // the null pointer ends the list as exec demands. The process gets an empty environment.
    RunningProcess(const std::string& executable, const std::vector<std::string>& args) {
        std::vector<std::string> strings = {executable};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        char* envp[] = {nullptr};
        // After a failed spawn the value of the process id is unspecified, so it is set back to
        // -1, which started() and the destructor understand as no process.
        if (posix_spawn(&pid_, executable.c_str(), nullptr, nullptr, argv.data(), envp) != 0) pid_ = -1;
    }
    ~RunningProcess() {
        // Without this guard kill would get -1, which signals every process the user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        // Collects the killed child so that no zombie remains, and tries again if a signal
        // interrupts the wait.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // A copy would kill and wait for the same id a second time, when the system may already have
    // given it to another process.
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

TEST(FropCliTest, ARunningApplicationIsRefusedAndADryRunSaysSo) {
    FropHome h;
    // The process has to run from a file inside the bundle for the application to count as
    // running. A copy of sleep does that, and 120 seconds outlast the test, whose end kills it.
    const std::string executable = h.bundle + "/Contents/MacOS/Example";
    fs::copy_file("/bin/sleep", executable);
    fs::permissions(executable, fs::perms::owner_exec, fs::perm_options::add);
    // posix_spawn returns once the program runs, so it is already listed.
    const RunningProcess app(executable, {"120"});
    ASSERT_TRUE(app.started());

    // The same line is expected from the frop, the dry run and the dry run in JSON, so the three
    // cannot drift apart.
    const std::string refusal = "skarbo-cli: " + h.bundle + ": Quit Example before fropping its files.\n";
    const Output run = h.cli({"frop", h.bundle, "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refusal);
    EXPECT_EQ(run.out, "");

    // A dry run lists what the frop would move, and says, with the frop's
    // own status, that the frop would be refused.
    const Output dryRun = h.cli({"frop", h.bundle, "--dry-run"});
    EXPECT_EQ(dryRun.status, 1);
    EXPECT_EQ(dryRun.err, refusal);
    EXPECT_EQ(dryRun.out.rfind("would move\tApplication\t~/Applications/Example.app\n", 0), 0u) << dryRun.out;
    EXPECT_NE(dryRun.out.find("\n4 items, "), std::string::npos) << dryRun.out;
    const Output plan = h.cli({"frop", h.bundle, "-n", "--json"});
    EXPECT_EQ(plan.status, 1);
    EXPECT_EQ(plan.err, refusal);
    const json document = parsed(plan);
    // The plan is complete although the status is 1: a caller finds both the four items and the
    // reason in the document.
    EXPECT_EQ(document["running"], true);
    EXPECT_EQ(document["items"].size(), 4u) << plan.out;
    EXPECT_EQ(h.present(), h.all());
    EXPECT_FALSE(fs::exists(h.historyFolder));
    EXPECT_FALSE(fs::exists(h.trash));
}

// The application is started while the question waits for its answer: the
// frop checks again once it is answered, before anything moves.
TEST(FropCliTest, AnApplicationStartedWhileTheQuestionWaitsIsRefused) {
    std::string script;
    for (const char* path : {"/usr/bin/script", "/bin/script"})
        if (::access(path, X_OK) == 0) script = path;
    if (script.empty()) GTEST_SKIP() << "script (util-linux) is not installed";
    FropHome h;
    const std::string executable = h.bundle + "/Contents/MacOS/Example";
    fs::copy_file("/bin/sleep", executable);
    fs::permissions(executable, fs::perms::owner_exec, fs::perm_options::add);
    // Both files lie directly in the home, outside the folders that hold items, so they do not
    // change what the frop finds.
    const std::string err = h.home / "err.txt";
    const std::string status = h.home / "status.txt";

    // script gives the command a terminal and types there what comes on its
    // own standard input: a pipe this test writes the answer to once the
    // question is on the screen and the application runs.
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answer[0], 0);
    // The child must not keep the writing end: as long as it did, the pipe would stay open after
    // the test closes its own copy, and script would not see the end of its input.
    posix_spawn_file_actions_addclose(&actions, answer[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // All three standard streams are redirected, so the answer can come only from the terminal
    // that script provides. The question goes to a file the test can watch, and the shell stores
    // the exit status in another. The paths stand in single quotes and so must not contain one.
    const std::string command = std::string("'") + SKARBO_CLI + "' frop '" + h.bundle + "' </dev/null >/dev/null 2>'" +
                                err + "'; echo $? >'" + status + "'";
    std::vector<std::string> strings = {script, "-q", "-e", "-c", command, "/dev/null"};
    std::vector<char*> argv;
    for (auto& text : strings) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = h.env();
    // script runs its command with the shell named here, so the choice does not depend on the
    // account that runs the tests.
    environment.push_back("SHELL=/bin/sh");
    std::vector<char*> envp;
    for (auto& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, script.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(answer[0]);
    ASSERT_EQ(spawned, 0);

    bool asked = false;
    // Looks up to 400 times with 50 milliseconds between, about 20 seconds in all, for the
    // question to appear. The file is made only when the shell opens it, hence the check that it
    // exists before it is read.
    for (int i = 0; i < 400 && !asked; ++i) {
        asked = fs::exists(err) && fx::readFile(err).find("[y/N]") != std::string::npos;
        if (!asked) ::usleep(50 * 1000);
    }
    // Optional because the process may start only after the question was seen, and the class
    // cannot be copied. Starting it then proves the point of the test: the check before the
    // question found nothing running, so the refusal must come from one made after the answer.
    std::optional<RunningProcess> app;
    if (asked) app.emplace(executable, std::vector<std::string>{"120"});
    (void)!::write(answer[1], "y\n", 2);
    ::close(answer[1]);
    int waited = 0;
    // Once script has ended, both files are complete and can be read. The wait comes before the
    // skip below, so no child is left behind on that path either.
    while (::waitpid(pid, &waited, 0) < 0 && errno == EINTR) {
    }
    if (!asked) GTEST_SKIP() << "script could not give the command a terminal";
    ASSERT_TRUE(app->started());

    EXPECT_EQ(fx::readFile(status), "1\n");
    // Searched for and not compared as a whole, because the same file also holds the question.
    EXPECT_NE(fx::readFile(err).find("skarbo-cli: " + h.bundle + ": Quit Example before fropping its files.\n"),
              std::string::npos)
        << fx::readFile(err);
    EXPECT_EQ(h.present(), h.all());
    EXPECT_FALSE(fs::exists(h.historyFolder));
}

}  // namespace
