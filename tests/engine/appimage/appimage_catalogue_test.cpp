/*
 * Lays out AppImages, a bundle and decoys in a temporary home and checks which of them
 * UninstallScanner::installedApps() returns, in what order and with what format. Both tests point
 * XDG_DATA_HOME into that home before they build a scanner, so the layout under test is the
 * temporary one. Expected paths are the values returned by the builders, compared through a helper
 * that keeps only the url of a listed app.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing::AppImageLayout;
using testing::ScopedEnv;
using testing::TempHome;

// The version travels as a complete extra line of the desktop entry, so the newline at its end
// belongs to the argument.
AppImageLayout named(const std::string& name, const std::string& version) {
    AppImageLayout layout;
    layout.files["org.example." + name + ".desktop"] =
        testing::desktopEntry(name, name + " %U", "X-AppImage-Version=" + version + "\n");
    return layout;
}

std::vector<std::string> paths(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> result;
    for (const auto& app : apps) result.push_back(app.url);
    return result;
}

TEST(AppImageCatalogue, EveryRegularFileWithTheMagicInTheAppImageFoldersIsListedBesideBundles) {
    TempHome home;
    ScopedEnv xdg("XDG_DATA_HOME", home / ".local/share");
    const auto editor = testing::makeAppImage(home / "Applications/editor-download", named("Editor", "2.0"));
    const auto viewer = testing::makeAppImage(home / "AppImages/Viewer.AppImage", named("Viewer", "1.0"));
    const auto tool = testing::makeAppImage(home / ".local/bin/tool", named("Tool", "3.0"));
    const auto bundle = testing::makeBundle(home / "Applications", "Bundle.app", testing::appInfo("Bundle", "org.ex.b"));
    // Listed by its file name: the image cannot be read.
    testing::writeFile(home / "AppImages/Broken.AppImage", testing::appImageRuntime() + "not a SquashFS image");
    // A type 1 runtime followed by filler: the magic alone gets the file listed, and its name can
    // only come from the path.
    testing::writeFile(home / "AppImages/Legacy.AppImage", testing::appImageRuntime(1) + std::string(64, 'x'));
    // Not listed: a link to an AppImage, an ELF without the magic, other files.
    testing::makeSymlink(viewer, home / "Applications/Viewer link.AppImage");
    testing::writeFile(home / ".local/bin/plain", testing::appImageRuntime(0));
    testing::writeFile(home / ".local/bin/script", "#!/bin/sh\n");
    // This file does carry the magic, so its folder alone keeps it out.
    testing::writeFile(home / "Documents/Other.AppImage", testing::appImageRuntime() + "x");

    const UninstallScanner scanner(home.path(), home / "Own.app");
    const auto apps = scanner.installedApps();
    // Membership is checked without order here; the name list below pins the order.
    EXPECT_THAT(paths(apps), UnorderedElementsAre(editor, viewer, tool, bundle, home / "AppImages/Broken.AppImage",
                                                  home / "AppImages/Legacy.AppImage"));
    std::vector<std::string> names;
    for (const auto& app : apps) names.push_back(app.name);
    // Sorted by name, not by path: "Editor" comes from the desktop entry of a file called
    // editor-download, while "Broken" and "Legacy" are file names without .AppImage.
    EXPECT_THAT(names, ElementsAre("Broken", "Bundle", "Editor", "Legacy", "Tool", "Viewer"));
    for (const auto& app : apps) {
        SCOPED_TRACE(app.url);
        EXPECT_EQ(app.format, app.url == bundle ? AppFormat::bundle : AppFormat::appImage);
        if (app.format == AppFormat::appImage) {
            // Listing and direct lookup must agree on the whole record, not just on the url.
            EXPECT_EQ(app, scanner.application(app.url));
        }
    }
}

TEST(AppImageCatalogue, TheProgramsOwnAppImageIsLeftOut) {
    TempHome home;
    ScopedEnv xdg("XDG_DATA_HOME", home / ".local/share");
    const auto own = testing::makeAppImage(home / "Applications/Skarbo.AppImage", named("Skarbo", "1.0"));
    const auto other = testing::makeAppImage(home / "Applications/Other.AppImage", named("Other", "1.0"));
    // The second constructor argument is the running program's own path, which is why only the
    // neighbour in the same folder remains.
    EXPECT_THAT(paths(UninstallScanner(home.path(), own).installedApps()), ElementsAre(other));
}

}  // namespace
}  // namespace skarbo
