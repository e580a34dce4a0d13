// AppImages through skarbo-cli, run as a user would: listed with what their
// images say, scanned, and fropped to the real
// Trash of a home and put back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/fs/file_status.h"
#include "program_run.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"

namespace {

namespace fx = skarbo::testing;
using nlohmann::json;

// Each test builds its own, so a frop in one leaves nothing missing for the next. The tests run
// the program through cli() and then check the files themselves, not only what the program
// reports.
struct AppImageHome {
    fx::TempHome home;
    std::string tool;

    AppImageHome() {
        fx::AppImageLayout layout;
        layout.compressor = "xz";
        // The Exec line opens with env and an assignment, yet the listing must report tool-bin as
        // the program name, so both have to be skipped. The entry's file name without .desktop is
        // the expected desktop id.
        layout.files["org.example.Tool.desktop"] = fx::desktopEntry(
            "Tool", "env TOOL_MODE=1 tool-bin %U", "StartupWMClass=ToolWindow\nX-AppImage-Version=2.4.1\n");
        layout.files["usr/share/metainfo/org.example.Tool.appdata.xml"] = fx::metainfoXml("org.example.Tool");
        tool = fx::makeAppImage(home / "Applications/Tool-2.4.1-x86_64.AppImage", layout);
    }

    // Takes `args` by value because the program's own path has to go in front. XDG_DATA_HOME lies
    // inside the temporary home, where the leftovers test writes its menu entry.
    fx::ProgramRun cli(std::vector<std::string> args) const {
        args.insert(args.begin(), SKARBO_CLI);
        // The system's own desktop entries are the test's too: an empty folder.
        return fx::runProgram(args, {{"HOME=" + home.path(), "XDG_DATA_HOME=" + home / ".local/share",
                                      "XDG_DATA_DIRS=" + home / "system-share", "PATH=/usr/bin:/bin",
                                      "LC_ALL=C.UTF-8"},
                                     "",
                                     {},
                                     {}});
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a null
    // value.
    static json parsed(const fx::ProgramRun& run) {
        try {
            return json::parse(run.out);
        } catch (const json::exception&) {
            ADD_FAILURE() << "not JSON:\n" << run.out << run.err;
            return {};
        }
    }
};

TEST(AppImageCli, AppsListsAnAppImageWithItsFormatAndIdentifiers) {
    AppImageHome h;
    // A second name for the same image, in another folder; the list must still hold one entry.
    fx::makeSymlink(h.tool, h.home / "AppImages/Link.AppImage");
    const auto run = h.cli({"apps", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Copied into a value: operator[] gives a reference into the temporary document, which is gone
    // after this statement.
    const json apps = AppImageHome::parsed(run)["apps"];
    ASSERT_EQ(apps.size(), 1u) << apps.dump(2);
    // Compares the whole object, so a missing or an additional key fails too. The path goes into
    // the literal unescaped, which works only while it holds no quote or backslash.
    EXPECT_EQ(apps[0], json::parse(R"({"path": ")" + h.tool + R"(", "name": "Tool", "version": "2.4.1",
        "bundleIdentifier": "org.example.Tool", "format": "appImage",
        "appImage": {"desktopId": "org.example.Tool", "metainfoId": "org.example.Tool",
                     "programName": "tool-bin", "startupWMClass": "ToolWindow"}})"));
}

TEST(AppImageCli, ScanRefusesWhatIsNotAnAppImageWithAMessageNamingAppImages) {
    AppImageHome h;
    fx::writeFile(h.home / "Applications/notes.txt", "text");
    // The link leads to a valid AppImage, so a refusal can only be about the link, not about what
    // it points to.
    fx::makeSymlink(h.tool, h.home / "Applications/Link");
    const auto notOne = h.cli({"scan", h.home / "Applications/notes.txt"});
    EXPECT_NE(notOne.status, 0);
    EXPECT_NE(notOne.err.find("Skarbo needs an application bundle or an AppImage."), std::string::npos) << notOne.err;
    const auto link = h.cli({"scan", h.home / "Applications/Link"});
    EXPECT_NE(link.status, 0);
    EXPECT_NE(link.err.find("This AppImage"), std::string::npos) << link.err;

    // The counterpart: the image that was refused through the link is accepted under its own path.
    const auto scanned = h.cli({"scan", h.tool, "--json"});
    ASSERT_EQ(scanned.status, 0) << scanned.err;
    const json review = AppImageHome::parsed(scanned);
    EXPECT_EQ(review["app"]["format"], "appImage");
    // Must stop the test here, since indexing an empty constant array is undefined.
    ASSERT_FALSE(review["items"].empty());
    EXPECT_EQ(review["items"][0]["path"], h.tool);
    EXPECT_EQ(review["items"][0]["kind"], "Application");
}

TEST(AppImageCli, AFropMovesTheAppImageToTheTrashAndRestorePutsItBack) {
    AppImageHome h;
    // Taken before the frop for comparison at the end. Equal bytes alone would also fit a copy; a
    // rename keeps the inode as well.
    const auto inode = skarbo::host::linkStatus(h.tool)->inode;
    const std::string bytes = fx::readFile(h.tool);
    const auto fropped = h.cli({"frop", h.tool, "--all", "--yes", "--json"});
    ASSERT_EQ(fropped.status, 0) << fropped.err;
    EXPECT_EQ(AppImageHome::parsed(fropped)["result"], "complete");
    EXPECT_FALSE(skarbo::host::linkStatus(h.tool));
    // The image now lies in the Trash of the same home and must not be listed from there.
    EXPECT_TRUE(AppImageHome::parsed(h.cli({"apps", "--json"}))["apps"].empty());

    const json history = AppImageHome::parsed(h.cli({"history", "--json"}));
    ASSERT_EQ(history["entries"].size(), 1u);
    const json& entry = history["entries"][0];
    EXPECT_EQ(entry["appName"], "Tool");
    EXPECT_EQ(entry["format"], "appImage");
    EXPECT_EQ(entry["items"][0]["originalPath"], h.tool);

    // The id from the history is all that restore is given; the original place has to come from
    // the saved entry.
    const auto restored = h.cli({"restore", entry["id"].get<std::string>(), "--yes", "--json"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(AppImageHome::parsed(restored)["result"], "complete");
    ASSERT_TRUE(skarbo::host::linkStatus(h.tool));
    EXPECT_EQ(skarbo::host::linkStatus(h.tool)->inode, inode);
    EXPECT_EQ(fx::readFile(h.tool), bytes);
    EXPECT_EQ(AppImageHome::parsed(h.cli({"apps", "--json"}))["apps"].size(), 1u);
}

// The review of an AppImage holds what its identity finds in the XDG
// folders, selected when found through its id or its file, offered only
// when found through a name; a frop takes the selection and restore brings
// every item back.
TEST(AppImageCli, AFropTakesTheLeftoversItsIdentityFindsAndRestoreBringsThemBack) {
    AppImageHome h;
    const std::string settings = h.home / ".config/org.example.Tool";
    // The file name is not the application's id; only the Exec line, which names the image's path,
    // ties this entry to it.
    const std::string menuEntry = h.home / ".local/share/applications/tool.desktop";
    // Named after the program in the Exec line, hence a match by name only, which is not selected
    // by default.
    const std::string cache = h.home / ".cache/tool-bin";
    // The id is a prefix of this folder's name, so a search by prefix would wrongly take it.
    const std::string decoy = h.home / ".config/org.example.Tool2";
    fx::writeFile(settings + "/settings.ini", "[General]\n");
    fx::writeFile(menuEntry, "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + h.tool + " %U\n");
    fx::writeFile(cache + "/blob", "cached");
    fx::writeFile(decoy + "/settings.ini", "another application's\n");

    const auto scanned = h.cli({"scan", h.tool, "--json"});
    ASSERT_EQ(scanned.status, 0) << scanned.err;
    // A review selects what was found through the id or the file, by a
    // `bundle` match, and shared with nothing.
    std::map<std::string, std::pair<std::string, std::string>> found;  // path: kind, match
    const json review = AppImageHome::parsed(scanned);
    for (const json& item : review["items"]) {
        // Keyed by path, so the comparison below does not depend on the order of the review.
        found[item["path"]] = {item["kind"], item["match"]};
        EXPECT_FALSE(item.contains("sharedWith")) << item.dump();
    }
    // The complete review: the decoy fails the test by merely turning up.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {h.tool, {"Application", "bundle"}},
        {settings, {"Settings", "bundle"}},
        {menuEntry, {"Menu Entry", "bundle"}},
        {cache, {"Cache", "name"}},
    };
    EXPECT_EQ(found, expected) << scanned.out;

    // Without --all the default selection applies: the three `bundle` matches go, while the cache,
    // matched by name, stays.
    const auto fropped = h.cli({"frop", h.tool, "--yes", "--json"});
    ASSERT_EQ(fropped.status, 0) << fropped.err;
    for (const auto& gone : {h.tool, settings, menuEntry}) EXPECT_FALSE(skarbo::host::linkStatus(gone)) << gone;
    for (const auto& kept : {cache, decoy}) EXPECT_TRUE(skarbo::host::linkStatus(kept)) << kept;

    const json history = AppImageHome::parsed(h.cli({"history", "--json"}));
    ASSERT_EQ(history["entries"].size(), 1u);
    const auto restored = h.cli({"restore", history["entries"][0]["id"].get<std::string>(), "--yes"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    // Looks for the file inside the settings folder, since an empty folder put back would not be
    // enough.
    for (const auto& back : {h.tool, settings + "/settings.ini", menuEntry})
        EXPECT_TRUE(skarbo::host::linkStatus(back)) << back;
}

}  // namespace
