/*
 * Runs the real skarbo-cli program as a child process and checks what its listing, scanning,
 * version and usage handling print and which status they return. Each test builds a small world of
 * bundles and library files in temporary folders, names the home through HOME, and compares the
 * exit status, standard output and standard error. JSON output is read back into values, so layout
 * and key order do not matter but an extra key does. Expected stamps and some sizes are taken from
 * the disk, so the files must be written before an expectation is built. Tests share no state;
 * only the rows of the linked home test build on one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/records.h"
#include "program_run.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using nlohmann::json;
using testing::appInfo;
using testing::makeBundle;
using testing::makeFolders;
using testing::makeSymlink;
using testing::TempDir;
using testing::TempHome;
using testing::writeSizedFile;

using CliRun = testing::ProgramRun;

// Runs skarbo-cli with `args`, HOME set to `home` and nothing else from our
// environment, optionally in working folder `cwd`.
CliRun runCli(const std::vector<std::string>& args, const std::string& home, const std::string& cwd = {}) {
    // The program goes first, because runProgram takes the whole argument vector with the
    // executable at its head; the caller's arguments follow in their order.
    std::vector<std::string> argv = {SKARBO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // The empty second field is the program's standard input. An empty cwd leaves the working
    // folder unchosen, so tests that use relative paths must pass one. The fixed locale keeps the
    // program's text the same on every machine.
    return testing::runProgram(argv, {{"HOME=" + home, "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"}, "", cwd, {}});
}

// Text that does not parse is recorded as a failure together with the output, and a null value is
// returned so that the test goes on. parsed(run)["apps"] is then null as well, with size 0, and
// the size assertion that usually follows ends the test.
json parsed(const CliRun& run) {
    try {
        return json::parse(run.out);
    } catch (const json::exception& e) {
        ADD_FAILURE() << "not JSON (" << e.what() << "):\n" << run.out;
        return {};
    }
}

// Captures the stamp of the file as it is now. A failed capture is reported without leaving the
// function, since a fatal assertion cannot be used in a function that returns a value, and an
// empty stamp then stands in the expectation. The JSON form comes from the engine's own toJson, so
// a comparison shows whose stamp it is, not how a stamp is laid out.
json stampJson(const std::string& path) {
    const auto stamp = FileStamp::capture(path);
    EXPECT_TRUE(stamp.has_value()) << path;
    return toJson(stamp.value_or(FileStamp{}));
}

// ---- apps ----

TEST(CliApps, JsonListsTheAcceptedBundlesInCatalogueOrder) {
    TempHome home;
    TempDir root;
    // Beta is made first and lies in a subfolder, yet is expected last, so neither the order of
    // creation nor the depth decides the order of the list.
    makeBundle(root / "Tools", "Beta.app", appInfo("Beta", "org.example.beta", "2.0"));
    // App 10 is made before App 2 and expected after it: the number in the name counts as a
    // number. Byte order would put 10 first, because the character 1 sorts before 2.
    makeBundle(root.path(), "App 10.app", appInfo("App 10", "org.example.ten", "10"));
    makeBundle(root.path(), "App 2.app", appInfo("App 2", "org.example.two", "2"));
    const std::string alpha = makeBundle(root.path(), "Alpha.app",
                                         {{"CFBundlePackageType", "APPL"}, {"CFBundleIdentifier", "bad_identifier"}});
    // Refused: not an application, nested, and too deep.
    makeBundle(root.path(), "Kit.app", {{"CFBundlePackageType", "FMWK"}, {"CFBundleName", "Kit"}});
    // Helper.app lies inside Alpha.app, which is itself listed: the search must not go on into a
    // bundle it has accepted.
    makeBundle(alpha + "/Contents/Helpers", "Helper.app", appInfo("Helper", "org.example.helper"));
    // Three folders stand between the root and Deep.app, against one for Beta.app, which is
    // listed. The depth limit is therefore pinned only to lie somewhere between the two.
    makeBundle(root / "a/b/c", "Deep.app", appInfo("Deep", "org.example.deep"));

    const CliRun run = runCli({"apps", "--root", root.path(), "--json"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The root's path is pasted into the JSON text without escaping, so it must hold no quote or
    // backslash. Alpha is expected without an identifier, because the one in its Info.plist is not
    // accepted, and under its folder's name without the extension, because it gives no name.
    const json expected = json::parse(R"([
        {"path": ")" + root.path() + R"(/Alpha.app", "name": "Alpha", "format": "bundle"},
        {"path": ")" + root.path() + R"(/App 2.app", "name": "App 2", "bundleIdentifier": "org.example.two", "version": "2", "format": "bundle"},
        {"path": ")" + root.path() + R"(/App 10.app", "name": "App 10", "bundleIdentifier": "org.example.ten", "version": "10", "format": "bundle"},
        {"path": ")" + root.path() + R"(/Tools/Beta.app", "name": "Beta", "bundleIdentifier": "org.example.beta", "version": "2.0", "format": "bundle"}
    ])");
    const json document = parsed(run);
    EXPECT_EQ(document["formatVersion"], 1);
    // Whole values are compared, so a refused bundle in the list fails here, and so does an
    // additional key such as an empty version for Alpha.
    EXPECT_EQ(document["apps"], expected);
}

TEST(CliApps, SeveralRootsAndRelativeRoots) {
    TempHome home;
    const std::string one = makeBundle(home / "One", "One.app", appInfo("One", "org.example.one"));
    const std::string two = makeBundle(home / "Two", "Two.app", appInfo("Two", "org.example.two"));
    // Two is given first and by a relative name, which is resolved against the working folder in
    // the last argument. Its bundle must come first although One sorts before it: the roots keep
    // the order of the command line.
    const CliRun run = runCli({"apps", "--json", "--root", "Two", "--root", home / "One"}, home.path(), home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const json apps = parsed(run)["apps"];
    ASSERT_EQ(apps.size(), 2u) << run.out;
    EXPECT_EQ(apps[0]["path"], one);
    EXPECT_EQ(apps[1]["path"], two);
}

TEST(CliApps, DefaultRootsIncludeTheHomeApplications) {
    TempHome home;
    const std::string mine = makeBundle(home / "Applications/Utilities", "Mine.app", appInfo("Mine", "org.ex.mine"));
    const CliRun run = runCli({"apps", "--json"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const json apps = parsed(run)["apps"];
    // The other default roots may hold applications of the machine the test runs on, so the bundle
    // is looked for in the list instead of comparing the list as a whole.
    EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [&](const json& app) { return app["path"] == mine; }))
        << run.out;
}

TEST(CliApps, HumanOutputShowsHomePathsWithTilde) {
    TempHome home;
    makeBundle(home / "Applications", "Foo.app", appInfo("Foo", "org.example.foo", "1.5"));
    const CliRun run = runCli({"apps", "--root", home / "Applications"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The newline right after the path shows that the path ends its line. The next check makes
    // sure that the home is not also written out in full somewhere else.
    EXPECT_NE(run.out.find("~/Applications/Foo.app\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(home.path()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Foo"), std::string::npos);
    EXPECT_NE(run.out.find("1.5"), std::string::npos);
}

// The bytes of a base64 text, decoded by the system's own tool.
std::string decodedBase64(const std::string& text) {
    // The tool is named by its full path, since the environment given to it has no PATH. The text
    // goes in on standard input, and the result may hold bytes that are not valid UTF-8, which
    // std::string carries unchanged.
    const auto run = testing::runProgram({"/usr/bin/base64", "--decode"}, {{"LC_ALL=C"}, text, {}, {}});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(CliApps, PathsThatAreNotUtf8StillGiveJsonAndTheirBytesBesideThem) {
    TempHome home;
    TempDir root;
    // The byte E9 is an accented e in Latin-1, but in UTF-8 it opens a sequence of three bytes,
    // which the dot after it cannot continue. The file name is therefore not UTF-8, unlike the one
    // on the next line.
    const std::string cafe = makeBundle(root.path(), "Caf\xE9.app", appInfo("Caf\xE9", "org.example.cafe"));
    const std::string plain = makeBundle(root.path(), "Caf\u00e9 au lait.app", appInfo("Lait", "org.example.lait"));
    // Gives the later scan a second item, found by the identifier, whose own path is plain ASCII.
    writeSizedFile(home.library() + "/Caches/org.example.cafe/blob", 3);
    const CliRun run = runCli({"apps", "--root", root.path(), "--json"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const json apps = parsed(run)["apps"];
    ASSERT_EQ(apps.size(), 2u) << run.out;
    for (const auto& app : apps) {
        SCOPED_TRACE(app.dump());
        if (app["bundleIdentifier"] == "org.example.cafe") {
            // Must be a fatal check: reading an absent key from a const json value with operator[]
            // is undefined, and the next line reads it.
            ASSERT_TRUE(app.contains("pathBytes"));
            EXPECT_EQ(decodedBase64(app["pathBytes"]), cafe);
        } else {
            // A path in UTF-8 is whole in "path" and has nothing beside it.
            EXPECT_EQ(app["path"], plain);
            EXPECT_FALSE(app.contains("pathBytes"));
        }
    }

    // Each path of a review, bundle and items, fed back as bytes reaches the file.
    const json review = parsed(runCli({"scan", cafe, "--json"}, home.path()));
    // The bundle comes first and its cache folder second. Only the bundle's path holds the odd
    // byte, so only the first item has pathBytes; the application's own entry repeats it.
    ASSERT_EQ(review["items"].size(), 2u) << review.dump();
    EXPECT_EQ(decodedBase64(review["app"]["pathBytes"]), cafe);
    EXPECT_EQ(decodedBase64(review["items"][0]["pathBytes"]), cafe);
    EXPECT_FALSE(review["items"][1].contains("pathBytes"));
}

TEST(CliApps, ARootThatIsALinkIsFollowedToTheFolderItNames) {
    TempHome home;
    TempDir root;
    const std::string real = makeBundle(root / "Real", "Foo.app", appInfo("Foo", "org.example.foo"));
    testing::makeSymlink(root / "Real", root / "Link");
    testing::makeSymlink(root / "Link", root / "Link to link");
    // The three spellings are a link, a link to a link with a trailing slash, and a way up and
    // back through the link. Real lies directly in the root, so Link/.. is the root whether it is
    // read as text or followed on the disk.
    for (const std::string& given : {root / "Link", root / "Link to link/", root / "Link/../Link"}) {
        SCOPED_TRACE(given);
        const CliRun run = runCli({"apps", "--root", given, "--json"}, home.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json apps = parsed(run)["apps"];
        ASSERT_EQ(apps.size(), 1u) << run.out;
        // The printed path runs through Real and not through the link. Scan refuses a bundle
        // reached through a link below the home, as the linked home test shows, so the resolved
        // form is the one that can be handed on.
        EXPECT_EQ(apps[0]["path"], real);
    }
    // The path it printed is one scan takes.
    EXPECT_EQ(runCli({"scan", real}, home.path()).status, 0);
    // A link to what is not a folder is refused like such a root.
    testing::makeSymlink(real + "/Contents/Info.plist", root / "Link to a file");
    // Nowhere is never made, so this link has no target at all, while the one before it leads to a
    // regular file.
    testing::makeSymlink(root / "Nowhere", root / "Dangling");
    for (const char* name : {"Link to a file", "Dangling"}) {
        SCOPED_TRACE(name);
        const CliRun run = runCli({"apps", "--root", root / name}, home.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins this way. The message names the link as it was given, and the reason after
        // the last colon is left open.
        EXPECT_EQ(run.err.rfind("skarbo-cli: " + root / name + ": cannot list the folder: ", 0), 0u) << run.err;
    }
}

// ---- usage ----

TEST(CliUsage, VersionSucceeds) {
    TempHome home;
    const CliRun version = runCli({"--version"}, home.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("skarbo-cli ", 0), 0u) << version.out;
    // The name, a space and a newline make 12 characters. Anything longer shows that a version
    // text follows the name, without pinning which one.
    EXPECT_GT(version.out.size(), std::string("skarbo-cli \n").size());
    EXPECT_EQ(version.err, "");
}

TEST(CliUsage, UsageErrorsExitTwoWithOneLineOnStandardError) {
    TempHome home;
    // After a bare -- everything is a positional argument, so --json there is one path too many
    // for scan and an unexpected argument for history. Flags take no value, which rules out
    // --verbose=no and --json=1, and an empty path counts as a usage error, not as a bundle that
    // cannot be found.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"apps", "--bogus"},
        {"apps", "extra"},
        {"apps", "--root"},
        {"scan"},
        {"scan", "--bogus"},
        {"scan", "A.app", "B.app"},
        {"scan", "--json"},
        {"scan", ""},
        {"scan", "--", "A.app", "--json"},
        {"scan", "A.app", "--verbose=no"},
        {"apps", "--root", "x", "--json=1"},
        {"history", "--search"},
        {"history", "--", "--json"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += " " + a;
        SCOPED_TRACE("skarbo-cli" + shown);
        const CliRun run = runCli(args, home.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // One newline that is also the last character makes exactly one complete line, so a usage
        // text printed along with the error would fail here.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
        EXPECT_EQ(run.err.rfind("skarbo-cli: ", 0), 0u) << run.err;
    }
}

// ---- scan ----

class CliScan : public ::testing::Test {
protected:
    // Must be declared before app, whose initialiser builds the bundle inside this home; members
    // are initialised in the order of their declaration.
    TempHome home;
    // The file is called Foo Tool while its Info.plist says Foo, so tests can tell a match by the
    // file's name from a match by the application's name.
    std::string app = makeBundle(home / "Applications", "Foo Tool.app", appInfo("Foo", "org.example.foo", "3.1"));

    std::string lib(const std::string& relative) const { return home.library() + "/" + relative; }

    // Builds the exact object expected for one item. The stamp is read from the disk during the
    // call, so everything under the path must already be written. There is no sharedWith key, so
    // an item that is reported as shared does not compare equal.
    json itemJson(const std::string& path, const char* kind, const char* match, std::int64_t bytes,
                  bool partial = false) const {
        return {{"path", path},   {"kind", kind},           {"match", match},
                {"bytes", bytes}, {"sizeIsPartial", partial}, {"stamp", stampJson(path)}};
    }
};

TEST_F(CliScan, JsonGivesTheReviewInOrder) {
    // The files are written in another order than the one the review must have, and no two items
    // have the same size. A folder counts what lies below it at any depth: 100 bytes in a and 23
    // in sub/b give the 123 expected for the Support item.
    writeSizedFile(lib("Caches/Foo/blob"), 300);
    writeSizedFile(lib("Preferences/org.example.foo.plist"), 45);
    writeSizedFile(lib("Application Support/org.example.foo/a"), 100);
    writeSizedFile(lib("Application Support/org.example.foo/sub/b"), 23);
    writeSizedFile(lib("Logs/Foo Tool"), 7);
    // The name begins with the application's identifier and a dot, so a match by prefix alone
    // would take in another application's cache.
    writeSizedFile(lib("Caches/org.example.foo.other/x"), 1);  // not the app's

    const CliRun run = runCli({"scan", app, "--json"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The bundle's expected size is that of Info.plist alone, read from the disk because the
    // fixture writes its text. If makeBundle comes to write more content, this figure must take it
    // in.
    const auto infoBytes = static_cast<std::int64_t>(std::filesystem::file_size(app + "/Contents/Info.plist"));
    // A braced list becomes a JSON object when each element is a pair that starts with a string,
    // and an array otherwise; app is therefore an object and items an array, whose order counts.
    const json expected = {
        {"formatVersion", 1},
        {"app",
         {{"path", app},
          {"name", "Foo"},
          {"bundleIdentifier", "org.example.foo"},
          {"version", "3.1"},
          {"format", "bundle"}}},
        {"items",
         {itemJson(app, "Application", "bundle", infoBytes),
          itemJson(lib("Application Support/org.example.foo"), "Support", "bundle", 123),
          itemJson(lib("Preferences/org.example.foo.plist"), "Preferences", "bundle", 45),
          itemJson(lib("Caches/Foo"), "Caches", "name", 300), itemJson(lib("Logs/Foo Tool"), "Logs", "name", 7)}}};
    EXPECT_EQ(parsed(run), expected);
}

TEST_F(CliScan, RelativePathIsTakenFromTheWorkingFolder) {
    // The option stands before the path here and after it in the other scans, so both orders are
    // covered. The relative name must come back as the absolute path in the application and in its
    // item.
    const CliRun run = runCli({"scan", "--json", "Foo Tool.app"}, home.path(), home / "Applications");
    ASSERT_EQ(run.status, 0) << run.err;
    const json review = parsed(run);
    EXPECT_EQ(review["app"]["path"], app);
    ASSERT_EQ(review["items"].size(), 1u);
    EXPECT_EQ(review["items"][0]["path"], app);
}

TEST_F(CliScan, HumanOutputShowsHomePathsWithTilde) {
    writeSizedFile(lib("Application Support/org.example.foo/a"), 100);
    const CliRun run = runCli({"scan", app}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("~/Library/Application Support/org.example.foo\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("~/Applications/Foo Tool.app\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(home.path()), std::string::npos) << run.out;
}

TEST_F(CliScan, ItemsAnotherApplicationUsesNameItAndStartUnselected) {
    // The second bundle has the same identifier but other names, so it lays claim to what is found
    // by the identifier and not to the folder called Foo Tool.
    const std::string copy = makeBundle(home / "Applications/Old", "Foo.app", appInfo("Foo (old)", "org.example.foo"));
    writeSizedFile(lib("Preferences/org.example.foo.plist"), 45);
    writeSizedFile(lib("Application Support/Foo Tool/a"), 10);

    const json review = parsed(runCli({"scan", app, "--json"}, home.path()));
    ASSERT_EQ(review["items"].size(), 3u);
    EXPECT_FALSE(review["items"][0].contains("sharedWith"));
    // The Preferences file comes before the Support folder although it is written first only by
    // chance: matches by identifier precede matches by name. Only the former is shared, and the
    // note carries both the name and the path of the other bundle.
    EXPECT_EQ(review["items"][1]["sharedWith"], json::array({{{"name", "Foo (old)"}, {"path", copy}}}));
    EXPECT_FALSE(review["items"][2].contains("sharedWith"));

    const CliRun run = runCli({"scan", app}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" \tPreferences\t45 bytes\t\t~/Library/Preferences/org.example.foo.plist\t"
                           "Also used by Foo (old)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("~/Library/Application Support/Foo Tool\n"), std::string::npos) << run.out;
    // Only the bundle counts as selected. The Preferences file is left out because it is shared,
    // and the Support folder because it was found by name alone.
    EXPECT_NE(run.out.find("Selected: 1 item, "), std::string::npos) << run.out;
}

TEST_F(CliScan, OtherApplicationsOfTheSameNameAreToldApartByTheirFolder) {
    // Three others with the identifier: two named alike, one named as the
    // application scanned, and one whose name is its own.
    const std::string bar1 = makeBundle(home / "Applications/One", "Bar.app", appInfo("Bar", "org.example.foo"));
    const std::string bar2 = makeBundle(home / "Applications/Two", "Bar.app", appInfo("Bar", "org.example.foo"));
    const std::string foo = makeBundle(home / "Applications/Old", "Foo.app", appInfo("Foo", "org.example.foo"));
    makeBundle(home / "Applications/Three", "Baz.app", appInfo("Baz", "org.example.foo"));
    writeSizedFile(lib("Preferences/org.example.foo.plist"), 45);

    const json review = parsed(runCli({"scan", app, "--json"}, home.path()));
    ASSERT_EQ(review["items"].size(), 2u) << review.dump();
    // The expected note follows the order of the JSON document, so the test demands that both
    // outputs agree and does not fix an order itself. With the home at /h,
    // /h/Applications/One/Bar.app is shown as ~/Applications/One/Bar.app, while Baz, whose name is
    // unique, keeps its name.
    std::string expected;
    for (const auto& other : review["items"][1]["sharedWith"]) {
        const std::string path = other["path"];
        const std::string shown = other["name"] == "Baz" ? "Baz" : "~" + path.substr(home.path().size());
        expected += (expected.empty() ? "" : ", ") + shown;
    }
    ASSERT_EQ(review["items"][1]["sharedWith"].size(), 4u) << review.dump();

    const CliRun run = runCli({"scan", app}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("~/Library/Preferences/org.example.foo.plist\tAlso used by " + expected + "\n"),
              std::string::npos)
        << run.out;
    for (const auto& path : {bar1, bar2, foo})
        EXPECT_NE(run.out.find("~" + path.substr(home.path().size())), std::string::npos) << path;
}

TEST_F(CliScan, RefusedBundlesPrintTheirMessageAndExitOne) {
    makeFolders(home / "Applications/Empty.app");
    const std::string trashed = makeBundle(home / ".Trash", "Foo.app", appInfo("Foo", "org.example.foo"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {home / "Applications/Empty.app", "Skarbo needs an application bundle."},
        {home / "Applications/Missing.app", "Skarbo needs an application bundle."},
        {home / "Applications", "Skarbo needs an application bundle."},
        {trashed, "This application is managed by the system or is Skarbo itself."},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        // Both forms must fail alike: with --json there is no document on standard output either,
        // so a caller has to look at the status before it parses.
        for (const bool asJson : {false, true}) {
            const CliRun run = runCli(asJson ? std::vector<std::string>{"scan", path, "--json"}
                                          : std::vector<std::string>{"scan", path},
                                   home.path());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "skarbo-cli: " + path + ": " + message + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

}  // namespace
// ---- a home reached through a link ----

// $HOME names a link to the real home: paths written under either form are
// the home's, and every path printed starts with "~". A link inside the home
// is not the home: it is refused, and the refusal names it. The rows run in
// order in one world.
TEST(CliLinkedHome, EitherFormOfTheHomeIsTheHome) {
    TempDir place;
    TempHome real;
    const std::string linked = place / "home";
    // The link lies outside the home it leads to, so the home has two spellings with no common
    // beginning that could hide a mistake.
    makeSymlink(real.path(), linked);
    makeBundle(real / "Applications", "Foo.app", appInfo("Foo", "org.example.foo"));
    writeSizedFile(real.library() + "/Application Support/org.example.foo/a", 10);
    writeSizedFile(real.library() + "/Caches/org.example.foo/b", 10);
    makeSymlink(real / "Applications", real / "Apps");
    // Replaces each mark until none is left, so neither home path may itself contain a mark, or
    // the loop would not end.
    const auto expand = [&](std::string text) {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{L}", linked}, {"{R}", real.path()}})
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
        return text;
    };
    // Marks in args and err are expanded before use, but out is taken as it stands, as it holds
    // only paths that begin with a tilde. An empty out is found in any text and so demands
    // nothing.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;  // found in standard output
        std::string err;  // found in standard error; "" when it must be empty
    };
    // The frop moves the bundle away, so the rows that scan it or only plan must come before, and
    // the history, which lists that frop, after. In the refusal the path appears as it was typed,
    // while the link it names is given below the resolved home.
    const std::vector<Case> cases = {
        {"apps", {"apps"}, 0, "\t~/Applications/Foo.app\n", ""},
        {"scan under the link", {"scan", "{L}/Applications/Foo.app"}, 0,
         "\t~/Library/Application Support/org.example.foo\n", ""},
        {"scan under the resolved home", {"scan", "{R}/Applications/Foo.app"}, 0,
         "\t~/Library/Caches/org.example.foo\n", ""},
        {"scan from a working folder under the link", {"scan", "Applications/Foo.app"}, 0,
         "\t~/Applications/Foo.app\n", ""},
        {"--only under the link",
         {"frop", "{L}/Applications/Foo.app", "--only", "{L}/Library/Caches/org.example.foo", "--dry-run"}, 0,
         "would move\tCaches\t~/Library/Caches/org.example.foo\n", ""},
        {"a link inside the home", {"scan", "{L}/Apps/Foo.app"}, 1, "",
         "skarbo-cli: {L}/Apps/Foo.app: This application is reached through the symbolic link \u201c{R}/Apps\u201d."},
        {"frop under the link", {"frop", "{L}/Applications/Foo.app", "--yes"}, 0,
         "\t~/Library/Application Support/org.example.foo\n", ""},
        {"history", {"history"}, 0, "\t~/Applications/Foo.app\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const auto& argument : c.args) args.push_back(expand(argument));
        // HOME and the working folder are both the link, also for the rows that write their path
        // under the resolved home.
        const CliRun run = runCli(args, linked, linked);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        // Neither spelling of the home may show up on standard output; standard error may hold
        // full paths, as the refusal does.
        for (const auto& full : {linked, real.path()}) EXPECT_EQ(run.out.find(full), std::string::npos) << run.out;
        if (c.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(expand(c.err)), std::string::npos) << run.err;
    }
}

}  // namespace skarbo
