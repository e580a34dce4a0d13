// skarbo-cli restore, run as a user would: a real application fropped to the
// real Trash of a home, put back, and looked at with the catalogue and the
// desktop's own Trash tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/fs/file_status.h"
#include "program_run.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace fx = skarbo::testing;
using nlohmann::json;

std::string findInPath(const std::string& tool) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (::access((std::string(folder) + "/" + tool).c_str(), X_OK) == 0) return std::string(folder) + "/" + tool;
    return {};
}

json parsed(const fx::ProgramRun& output) {
    try {
        return json::parse(output.out);
    } catch (const json::exception& error) {
        ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << output.out << output.err;
        return {};
    }
}

// Every file below `path` with its bytes, folders as "/".
std::map<std::string, std::string> contentsOf(const std::string& path) {
    std::map<std::string, std::string> contents;
    if (fs::is_regular_file(fs::symlink_status(path))) contents[""] = fx::readFile(path);
    if (fs::is_directory(fs::symlink_status(path)))
        for (const auto& entry : fs::recursive_directory_iterator(path))
            contents[fs::relative(entry.path(), path).string()] =
                entry.is_directory() ? "/" : fx::readFile(entry.path().string());
    return contents;
}

// A home with the application "Example" and its related items, fropped
// whole to the home's Trash.
struct FroppedHome {
    fx::TempHome home;
    std::string bundle;
    std::string support = home / "Library/Application Support/org.example.Example";
    std::string prefs = home / "Library/Preferences/org.example.Example.plist";
    std::string cache = home / "Library/Caches/org.example.Example";
    std::string byName = home / "Library/Application Support/Example";
    std::string trash = home / ".local/share/Trash";
    std::map<std::string, std::uint64_t> inodes;
    std::map<std::string, std::map<std::string, std::string>> contents;
    std::string id;

    FroppedHome() {
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(bundle + "/Contents/MacOS/Example", "the executable");
        fx::writeFile(support + "/notes.db", "notes");
        fx::writeFile(prefs, "<plist>prefs</plist>");
        fx::writeFile(cache + "/blob", "cache");
        fx::writeFile(byName + "/by-name.txt", "by name");
        for (const auto& path : all()) {
            inodes[path] = skarbo::host::linkStatus(path)->inode;
            contents[path] = contentsOf(path);
        }
        const auto fropped = cli({"frop", bundle, "--all", "--yes"});
        EXPECT_EQ(fropped.status, 0) << fropped.err;
        const json history = parsed(cli({"history", "--json"}));
        id = history["entries"][0]["id"].get<std::string>();
    }

    std::vector<std::string> env() const {
        return {"HOME=" + home.path(), "XDG_DATA_HOME=" + home / ".local/share", "PATH=/usr/bin:/bin",
                "LC_ALL=C.UTF-8"};
    }
    fx::ProgramRun run(std::vector<std::string> args) const { return fx::runProgram(args, {env(), "", {}, {}}); }
    fx::ProgramRun cli(std::vector<std::string> args) const {
        args.insert(args.begin(), SKARBO_CLI);
        return run(args);
    }
    std::vector<std::string> all() const { return {bundle, support, prefs, cache, byName}; }
    bool catalogueListsExample() const {
        const json apps = parsed(cli({"apps", "--json"}));
        return std::any_of(apps["apps"].begin(), apps["apps"].end(),
                           [](const json& app) { return app["name"] == "Example"; });
    }
};

TEST(RestoreCliTest, AWholeFropGoesBackAndTheApplicationIsListedAgain) {
    FroppedHome h;
    ASSERT_FALSE(h.catalogueListsExample());
    ASSERT_EQ(fx::namesIn(h.trash + "/info").size(), 5u);

    // Lower case and only the start of the id.
    std::string prefix = h.id.substr(0, 6);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    const auto restored = h.cli({"restore", prefix, "--yes", "--json"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.err, "");
    const json document = parsed(restored);
    EXPECT_EQ(document["result"], "complete");
    EXPECT_EQ(document["historyId"], h.id);
    // The related items in the order of the frop, the bundle last.
    std::vector<std::string> order;
    for (const auto& item : document["items"]) {
        order.push_back(item["path"].get<std::string>());
        EXPECT_EQ(item["state"], "putBack");
    }
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.back(), h.bundle);

    for (const auto& path : h.all()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(skarbo::host::linkStatus(path));
        EXPECT_EQ(skarbo::host::linkStatus(path)->inode, h.inodes.at(path));
        EXPECT_EQ(contentsOf(path), h.contents.at(path));
    }
    EXPECT_TRUE(fx::namesIn(h.trash + "/info").empty());
    EXPECT_TRUE(fx::namesIn(h.trash + "/files").empty());
    EXPECT_TRUE(h.catalogueListsExample());

    const std::string trashList = findInPath("trash-list");
    if (!trashList.empty()) {
        const auto listed = h.run({trashList});
        for (const auto& path : h.all()) EXPECT_EQ(listed.out.find(path), std::string::npos) << listed.out;
    }

    const json history = parsed(h.cli({"history", "--json"}));
    for (const auto& item : history["entries"][0]["items"]) {
        EXPECT_EQ(item["state"], "putBack");
        EXPECT_TRUE(item.contains("putBackDate"));
    }
    const auto text = h.cli({"history"});
    EXPECT_NE(text.out.find("  Put back\tApplication\t~/Applications/Example.app\n"), std::string::npos) << text.out;

    // Nothing is left in the Trash to put back.
    const auto again = h.cli({"restore", h.id, "--yes"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "skarbo-cli: " + h.id + ": nothing of this frop of Example is in the Trash\n");
}

TEST(RestoreCliTest, ARefusedItemStaysInTheTrashAndTheOthersGoBack) {
    FroppedHome h;
    fx::writeFile(h.cache, "a new cache file");

    // The dry run refuses the item as the real run does, and says so.
    const auto dryRun = h.cli({"restore", h.id, "--dry-run"});
    EXPECT_EQ(dryRun.status, 1);
    EXPECT_EQ(dryRun.err, "skarbo-cli: " + h.cache + ": Something else is now at “" + h.cache +
                              "”. Move it away first; Skarbo never replaces anything.\n");
    EXPECT_EQ(dryRun.out.substr(dryRun.out.size() - std::string("\nwould put back\tApplication\t~/Applications/Example.app\n4 items\n").size()),
              "\nwould put back\tApplication\t~/Applications/Example.app\n4 items\n");
    EXPECT_TRUE(fs::exists(h.trash + "/files/Example.app"));

    const auto restored = h.cli({"restore", h.id, "--yes"});
    EXPECT_EQ(restored.status, 1);
    EXPECT_EQ(restored.err, "skarbo-cli: " + h.cache + ": Something else is now at “" + h.cache +
                                "”. Move it away first; Skarbo never replaces anything.\n");
    EXPECT_NE(restored.out.find("Put back\t~/Applications/Example.app\n"), std::string::npos) << restored.out;
    EXPECT_EQ(fx::readFile(h.cache), "a new cache file");
    // Only the refused item is left in the Trash, with its information file.
    const auto left = fx::namesIn(h.trash + "/files");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(contentsOf(h.trash + "/files/" + left[0]), h.contents.at(h.cache));
    EXPECT_EQ(fx::namesIn(h.trash + "/info"), std::vector<std::string>{left[0] + ".trashinfo"});

    // Once the way is clear, the one item left goes back on its own.
    fs::remove(h.cache);
    const auto rest = h.cli({"restore", h.id, "--only", h.cache, "--yes"});
    EXPECT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(contentsOf(h.cache), h.contents.at(h.cache));
}

TEST(RestoreCliTest, UsageErrorsAndUnknownIds) {
    FroppedHome h;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"restore"}, 2, "skarbo-cli: ID is required (see skarbo-cli restore --help)\n"},
        {{"restore", h.id}, 2,
         "skarbo-cli: no terminal to ask before putting files back; pass --yes (see skarbo-cli restore --help)\n"},
        {{"restore", h.id, "--only", h.home / "Library/Other", "--yes"}, 2,
         "skarbo-cli: --only " + h.home / "Library/Other" +
             ": not an item of this frop (see skarbo-cli restore --help)\n"},
        {{"restore", "FFFFFFFF-0000", "--yes"}, 1,
         "skarbo-cli: FFFFFFFF-0000: no frop in the history has this id (skarbo-cli history lists them)\n"},
        // An empty id would be the start of every id, an empty item the
        // working folder.
        {{"restore", "", "--yes"}, 2,
         "skarbo-cli: ID: an empty value is not allowed (see skarbo-cli restore --help)\n"},
        {{"restore", h.id, "--only", "", "--yes"}, 2,
         "skarbo-cli: --only: an empty value is not allowed (see skarbo-cli restore --help)\n"},
        {{"restore", h.id, "--yes=no"}, 2, "skarbo-cli: --yes takes no value (see skarbo-cli restore --help)\n"},
        {{"restore", "--", h.id, "--yes"}, 2,
         "skarbo-cli: unexpected argument --yes (see skarbo-cli restore --help)\n"},
        // What the user typed is escaped in the message.
        {{"restore", "FFFF\nskarbo-cli: Put back", "--yes"}, 1,
         "skarbo-cli: FFFF\\nskarbo-cli: Put back: no frop in the history has this id (skarbo-cli history lists "
         "them)\n"},
        {{"restore", h.id, "--only", h.home / "Library/a\x1b]0;b", "--yes"}, 2,
         "skarbo-cli: --only " + h.home / "Library/a\\x1b]0;b" +
             ": not an item of this frop (see skarbo-cli restore --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        const auto output = h.cli(c.args);
        EXPECT_EQ(output.status, c.status) << c.args.back();
        EXPECT_EQ(output.err, c.err);
        EXPECT_EQ(output.out, "");
    }
    for (const auto& path : h.all()) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
}

TEST(RestoreCliTest, OptionsMayComeBeforeTheIdAndAfterIt) {
    FroppedHome h;
    const auto run = h.cli({"restore", "--only", h.cache, h.id, "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "would put back\tCaches\t~/Library/Caches/org.example.Example\n1 item\n");
    const auto equals = h.cli({"restore", "--only=" + h.cache, "-n", h.id, "--json"});
    ASSERT_EQ(equals.status, 0) << equals.err;
    const json document = parsed(equals);
    ASSERT_EQ(document["items"].size(), 1u) << equals.out;
    EXPECT_EQ(document["items"][0]["path"], h.cache);
    EXPECT_FALSE(fs::exists(h.cache));
}

TEST(RestoreCliTest, AHistoryThatCannotBeReadIsAJsonDocumentToo) {
    FroppedHome h;
    const std::string folder = h.home / "Library/Application Support/org.skarbo.Skarbo/History";
    fs::rename(folder, h.home / "History aside");
    fx::writeFile(folder, "not a folder");
    for (const bool asJson : {true, false}) {
        SCOPED_TRACE(asJson ? "--json" : "text");
        const auto run = h.cli(asJson ? std::vector<std::string>{"restore", h.id, "--yes", "--json"}
                                      : std::vector<std::string>{"restore", h.id, "--yes"});
        EXPECT_EQ(run.status, 1);
        const std::string message = "Could not read the history folder \u201c" + folder + "\u201d: Not a directory";
        EXPECT_EQ(run.err, "skarbo-cli: " + message + "\n");
        if (asJson) {
            EXPECT_EQ(parsed(run), (json{{"formatVersion", 1}, {"historyError", message}}));
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(RestoreCliTest, TheQuestionIsAMessageOfTheProgramAndNoMeansNothingGoesBack) {
    const std::string script = fx::scriptTool();
    if (script.empty()) GTEST_SKIP() << "script (util-linux) is not installed";
    FroppedHome h;
    const std::string err = h.home / "err.txt";
    const std::string command = fx::shellQuoted(SKARBO_CLI) + " restore " + fx::shellQuoted(h.id) +
                                " </dev/null >/dev/null 2>" + fx::shellQuoted(err) + "; echo \"exit $?\"";
    auto env = h.env();
    env.push_back("SHELL=/bin/sh");
    const auto run = fx::runProgram({script, "-q", "-e", "-c", command, "/dev/null"}, {env, "n\n", {}, {}});
    if (!fs::exists(err)) GTEST_SKIP() << "script could not give the command a terminal: " << run.out << run.err;
    EXPECT_NE(run.out.find("exit 1"), std::string::npos) << run.out;
    EXPECT_EQ(fx::readFile(err),
              "skarbo-cli: Put back 5 items of Example from the Trash? [y/N] skarbo-cli: nothing was put back\n");
    for (const auto& path : h.all()) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
}

// A dry run tells what the real run then does: the same items put back,
// the same refusals with the same messages, the same exit status.
TEST(RestoreCliTest, ADryRunReportsEachItemAsTheRealRunThenDoes) {
    struct Case {
        const char* name;
        std::function<void(const FroppedHome&)> arrange;
        std::vector<std::string> (*only)(const FroppedHome&);
    };
    const std::vector<Case> cases = {
        {"everything in the Trash", [](const FroppedHome&) {}, [](const FroppedHome&) { return std::vector<std::string>{}; }},
        {"the original place occupied", [](const FroppedHome& h) { fx::writeFile(h.prefs, "a new file"); },
         [](const FroppedHome&) { return std::vector<std::string>{}; }},
        {"an item gone from the Trash",
         [](const FroppedHome& h) {
             // The cache: the one folder in the Trash that holds "blob".
             for (const auto& name : fx::namesIn(h.trash + "/files"))
                 if (fs::exists(h.trash + "/files/" + name + "/blob")) fs::remove_all(h.trash + "/files/" + name);
         },
         [](const FroppedHome& h) { return std::vector<std::string>{h.cache, h.prefs}; }},
        {"an item already back",
         [](const FroppedHome& h) { EXPECT_EQ(h.cli({"restore", h.id, "--only", h.prefs, "--yes"}).status, 0); },
         [](const FroppedHome& h) { return std::vector<std::string>{h.prefs, h.support}; }},
    };
    // The paths a run's standard output names as put back, or to be.
    const auto named = [](const std::string& out, const std::string& prefix) {
        std::vector<std::string> paths;
        std::size_t start = 0;
        for (auto end = out.find('\n'); end != std::string::npos; start = end + 1, end = out.find('\n', start)) {
            const std::string line = out.substr(start, end - start);
            if (line.starts_with(prefix)) paths.push_back(line.substr(line.rfind('\t') + 1));
        }
        return paths;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FroppedHome h;
        c.arrange(h);
        std::vector<std::string> args = {"restore", h.id};
        for (const auto& path : c.only(h)) {
            args.push_back("--only");
            args.push_back(path);
        }
        auto dry = args;
        dry.push_back("--dry-run");
        auto real = args;
        real.push_back("--yes");

        const auto wouldBe = h.cli(dry);
        const auto was = h.cli(real);

        EXPECT_EQ(wouldBe.status, was.status) << wouldBe.err << was.err;
        EXPECT_EQ(wouldBe.err, was.err);
        EXPECT_EQ(named(wouldBe.out, "would put back\t"), named(was.out, "Put back\t")) << wouldBe.out << was.out;
    }
}

// The entry is found by the start of its id, among the files named for an
// id with that start and the files whose name is not an entry's own: a copy
// of an entry's file holds the same frop, whatever its name, and its id is
// not ambiguous; another frop whose id has the same start makes it so.
TEST(RestoreCliTest, TheIdIsLookedForInEveryFileThatMayHoldIt) {
    struct Case {
        const char* name;
        // Adds files to the history folder; returns the paths, in order, of
        // the files the copies message names, or nothing when it names none.
        std::function<std::vector<std::string>(const FroppedHome&, const std::string& folder)> arrange;
        int status;
        std::string err;  // "COPIES" stands for the copies message
    };
    // The entry of `h` under another id with the same first eight digits.
    const auto otherFrop = [](const FroppedHome& h, const std::string& folder) {
        json other = json::parse(fx::readFile(folder + "/" + h.id + ".json"));
        const std::string id = h.id.substr(0, 24) + (h.id.substr(24) == "000000000000" ? "111111111111" : "000000000000");
        other["id"] = id;
        return std::pair{id, other.dump(2)};
    };
    const std::string ambiguous = "is the start of 2 frops' ids; give more of it (see skarbo-cli restore --help)\n";
    const std::vector<Case> cases = {
        {"a copy under another name",
         [](const FroppedHome& h, const std::string& folder) {
             fs::copy_file(folder + "/" + h.id + ".json", folder + "/copy.json");
             return std::vector<std::string>{folder + "/" + h.id + ".json", folder + "/copy.json"};
         },
         1, "COPIES"},
        {"a copy named for the id in lower case",
         [](const FroppedHome& h, const std::string& folder) {
             std::string lower = h.id;
             std::transform(lower.begin(), lower.end(), lower.begin(),
                            [](char c) { return static_cast<char>(std::tolower(c)); });
             fs::copy_file(folder + "/" + h.id + ".json", folder + "/" + lower + ".json");
             return std::vector<std::string>{folder + "/" + h.id + ".json", folder + "/" + lower + ".json"};
         },
         1, "COPIES"},
        {"another frop with the same start, under its own name",
         [&](const FroppedHome& h, const std::string& folder) {
             const auto [id, bytes] = otherFrop(h, folder);
             fx::writeFile(folder + "/" + id + ".json", bytes);
             return std::vector<std::string>{};
         },
         2, ambiguous},
        {"another frop with the same start, under a name that is no id",
         [&](const FroppedHome& h, const std::string& folder) {
             fx::writeFile(folder + "/renamed.json", otherFrop(h, folder).second);
             return std::vector<std::string>{};
         },
         2, ambiguous},
        {"a file named for an id with the same start that does not read",
         [&](const FroppedHome& h, const std::string& folder) {
             fx::writeFile(folder + "/" + otherFrop(h, folder).first + ".json", "{\"appName\": ");
             return std::vector<std::string>{};
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FroppedHome h;
        const std::string folder = h.home / "Library/Application Support/org.skarbo.Skarbo/History";
        const std::vector<std::string> copies = c.arrange(h, folder);
        // The start of the id, in lower case, as a user may type it.
        std::string prefix = h.id.substr(0, 8);
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](char letter) { return static_cast<char>(std::tolower(letter)); });

        const auto output = h.cli({"restore", prefix, "--yes"});

        EXPECT_EQ(output.status, c.status);
        if (c.err == "COPIES") {
            std::string files;
            for (const auto& path : copies) files += (files.empty() ? "“" : ", “") + path + "”";
            EXPECT_EQ(output.err, "skarbo-cli: " + h.id + ": the history holds 2 files for this one frop (" + files +
                                      "); only “" + h.id +
                                      ".json” is its own: move the other copies out of the history folder\n");
        } else if (c.status == 2) {
            EXPECT_EQ(output.err, "skarbo-cli: " + prefix + " " + c.err);
        } else {
            EXPECT_EQ(output.err, c.err);
        }
        // Only a frop found for certain is put back.
        EXPECT_EQ(fs::exists(h.trash + "/files/Example.app"), c.status != 0);
        EXPECT_EQ(fs::exists(h.bundle), c.status == 0);
    }
}

// A whole id names the entry's own file, which the put back acts on: a copy
// of it under another name does not stop the put back and is left as it is.
// Without that file the folder is listed: a file under another name holds
// the frop, and the put back says it has no file of its own to write to.
TEST(RestoreCliTest, AWholeIdReadsTheEntrysOwnFile) {
    FroppedHome h;
    const std::string folder = h.home / "Library/Application Support/org.skarbo.Skarbo/History";
    const std::string own = folder + "/" + h.id + ".json";
    fs::copy_file(own, folder + "/copy.json");
    const std::string copied = fx::readFile(folder + "/copy.json");

    const auto output = h.cli({"restore", h.id, "--yes"});

    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(fs::exists(h.bundle));
    EXPECT_EQ(fx::readFile(folder + "/copy.json"), copied);
    EXPECT_NE(fx::readFile(own), copied);

    FroppedHome alone;
    const std::string aloneFolder = alone.home / "Library/Application Support/org.skarbo.Skarbo/History";
    fs::rename(aloneFolder + "/" + alone.id + ".json", aloneFolder + "/copy.json");
    const auto copyOnly = alone.cli({"restore", alone.id, "--yes"});
    EXPECT_EQ(copyOnly.status, 1);
    EXPECT_THAT(copyOnly.err, testing::HasSubstr(alone.id + ".json” could not be locked: No such file or directory"));
    EXPECT_FALSE(fs::exists(alone.bundle));
}

}  // namespace
