/*
 * Checks how an AppImage becomes an InstalledApp, first from hand-filled contents through
 * appImageApp(), then from real files through UninstallScanner. The first two tests need no file
 * system: they pin the order of fallbacks for name and identifier. The fixture tests build images
 * in a temporary home and follow them through application(), which either returns a record or
 * throws an UninstallError whose case is compared, and through scan(), which puts the application
 * itself first among the review items.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/appimage/appimage_reader.h"
#include "engine/uninstall_scanner.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using testing::AppImageLayout;
using testing::ScopedEnv;
using testing::TempHome;

TEST(AppImageRecord, NameVersionAndIdentifiersComeFromTheImageWithFallbacks) {
    // Arbitrary values: appImageApp() takes a stamp, but no expectation in this test depends on
    // it.
    const FileStamp stamp{1, 2, host::kKindRegular, 0};
    host::AppImageContents contents;
    contents.type = host::AppImageType::type2;
    contents.desktopFileName = "org.example.Tool.desktop";
    contents.desktopEntry = host::DesktopEntry{};
    contents.desktopEntry->name = "Tool";
    // The program name must come out as "tool-bin", so the leading env, the assignment A=1 and the
    // field code %U all have to be skipped.
    contents.desktopEntry->exec = "env A=1 tool-bin %U";
    contents.desktopEntry->startupWMClass = "ToolWindow";
    contents.desktopEntry->icon = "tool";
    // Differs from the name above, so the result shows which of the two wins while both are set.
    contents.desktopEntry->appImageName = "Other";
    contents.desktopEntry->appImageVersion = "3.1";
    // Differs from the desktop file's id for the same reason: the desktop id becomes the bundle
    // identifier, yet both are kept in AppImageIdentifiers.
    contents.metainfoId = "org.example.ToolMeta";

    InstalledApp full = appImageApp("/home/u/Applications/Tool-3.1-x86_64.AppImage", contents, stamp);
    EXPECT_EQ(full.format, AppFormat::appImage);
    EXPECT_EQ(full.name, "Tool");
    EXPECT_EQ(full.version, "3.1");
    EXPECT_EQ(full.bundleIdentifier, "org.example.Tool");
    EXPECT_EQ(full.appImage, (AppImageIdentifiers{"org.example.Tool", "org.example.ToolMeta", "tool-bin", "ToolWindow"}));

    // A name of blanks counts as missing, so appImageName, "Other", takes over before the file
    // name is considered.
    contents.desktopEntry->name = " ";
    contents.desktopFileName = "tool.desktop";  // not reverse-DNS: the metainfo id stands in
    const InstalledApp fallback = appImageApp("/a/Tool.AppImage", contents, stamp);
    EXPECT_EQ(fallback.name, "Other");
    EXPECT_EQ(fallback.bundleIdentifier, "org.example.ToolMeta");

    // Only the type is set. With no desktop entry and no metainfo id, the path is the sole source
    // left.
    host::AppImageContents unreadable;
    unreadable.type = host::AppImageType::type1;
    const InstalledApp bare = appImageApp("/a/Tool-3.1-x86_64.AppImage", unreadable, stamp);
    EXPECT_EQ(bare.name, "Tool-3.1-x86_64");
    // The "3.1" in the file name stays part of the name and is not split off as a version.
    EXPECT_FALSE(bare.version);
    EXPECT_FALSE(bare.bundleIdentifier);
    EXPECT_EQ(bare.appImage, AppImageIdentifiers{});
}

TEST(AppImageRecord, OnlyAReverseDnsIdPlaysTheBundleIdentifier) {
    // Two parts are enough, and a hyphen inside a part is allowed.
    for (const char* id : {"org.example.Tool", "io.github.some-one.App", "a.b"}) EXPECT_TRUE(isReverseDnsIdentifier(id));
    // In turn: no dot, an empty first part, an empty last part, an empty middle part, a slash, a
    // space, and nothing at all.
    for (const char* id : {"tool", ".tool", "tool.", "a..b", "org/example", "org.example tool", ""})
        EXPECT_FALSE(isReverseDnsIdentifier(id)) << id;
}

class AppImageVettingTest : public ::testing::Test {
protected:
    // The order of these members matters: the two below are initialised from home, and they are
    // destroyed before it.
    TempHome home;
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    UninstallScanner scanner{home.path(), home / "Own.app"};

    static AppImageLayout toolSpec() {
        AppImageLayout layout;
        layout.files["org.example.Tool.desktop"] =
            testing::desktopEntry("Tool", "tool %U", "X-AppImage-Version=1.2\nStartupWMClass=tool\n");
        layout.files["usr/share/metainfo/org.example.Tool.metainfo.xml"] = testing::metainfoXml("org.example.Tool");
        return layout;
    }
};

TEST_F(AppImageVettingTest, ReadsAnAppImageWhateverItsName) {
    // The file has no .AppImage ending, so it must be recognised by its content.
    const auto path = testing::makeAppImage(home / "Applications/tool-download", toolSpec());
    const InstalledApp app = scanner.application(path);
    EXPECT_EQ(app.url, path);
    EXPECT_EQ(app.format, AppFormat::appImage);
    EXPECT_EQ(app.name, "Tool");
    EXPECT_EQ(app.version, "1.2");
    EXPECT_EQ(app.bundleIdentifier, "org.example.Tool");
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(app.appImage);
    EXPECT_EQ(app.appImage->programName, "tool");
    // The record's stamp must equal one captured afresh from the untouched file.
    EXPECT_EQ(app.stamp, FileStamp::capture(path));
}

TEST_F(AppImageVettingTest, RefusalsNameAppImagesWhereTheBundleMessageWouldMislead) {
    using Case = UninstallError::Case;
    const auto tool = testing::makeAppImage(home / "Applications/Tool.AppImage", toolSpec());
    testing::makeSymlink(tool, home / "Applications/Link.AppImage");
    // Here the AppImage itself is a regular file and the link is one of its parent folders.
    testing::makeSymlink(home / "Applications", home / "Linked");
    testing::writeFile(home / "Applications/notes.txt", "plain text");
    testing::writeFile(home / "Applications/Plain", testing::appImageRuntime(0));
    testing::makeFolders(home / "Applications/Tool.app");
    const auto trashed =
        testing::makeAppImage(home / ".local/share/Trash/files/Old.AppImage", toolSpec());
    const auto inBundle = testing::makeAppImage(home / "Applications/Big.app/Contents/Tool.AppImage", toolSpec());
    // For this scanner the tool is the program itself; the same file is refused only because of
    // that path.
    const UninstallScanner self(home.path(), tool);
    const struct {
        std::string path;
        Case error;
        const UninstallScanner* scanner;
    } cases[] = {
        {home / "Applications/Link.AppImage", Case::protectedAppImage, &scanner},
        {home / "Linked/Tool.AppImage", Case::protectedAppImage, &scanner},
        {trashed, Case::protectedAppImage, &scanner},
        {inBundle, Case::protectedAppImage, &scanner},
        {tool, Case::protectedAppImage, &self},
        {home / "Applications/notes.txt", Case::invalidAppImage, &scanner},
        {home / "Applications/Plain", Case::invalidAppImage, &scanner},
        // Folders and missing paths keep the bundle message.
        {home / "Applications/Tool.app", Case::invalidApplication, &scanner},
        {home / "Applications/Missing", Case::invalidApplication, &scanner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            (void)c.scanner->application(c.path);
            // Reached only when application() returned without throwing. The failure is not fatal,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const UninstallError& error) {
            EXPECT_EQ(error.errorCase(), c.error);
        }
    }
    EXPECT_STREQ(UninstallError(Case::invalidAppImage).what(), "Skarbo needs an application bundle or an AppImage.");
}

TEST_F(AppImageVettingTest, ADamagedOrType1ImageIsKnownByItsFileName) {
    const std::string image = testing::squashfsImage(toolSpec());
    // The runtime is whole and keeps its magic, but the image stops after 200 bytes. The file
    // therefore still counts as an AppImage although its contents cannot be read.
    testing::writeFile(home / "AppImages/Broken-2.0.AppImage", testing::appImageRuntime() + image.substr(0, 200));
    testing::writeFile(home / "AppImages/Old.AppImage", testing::appImageRuntime(1) + std::string(4096, 'x'));
    const InstalledApp broken = scanner.application(home / "AppImages/Broken-2.0.AppImage");
    // Only the .AppImage ending is removed; the dot in "2.0" must not cut the name short.
    EXPECT_EQ(broken.name, "Broken-2.0");
    EXPECT_EQ(broken.appImage, AppImageIdentifiers{});
    EXPECT_EQ(scanner.application(home / "AppImages/Old.AppImage").name, "Old");
}

TEST_F(AppImageVettingTest, TheScanYieldsTheAppImageAsTheApplicationItem) {
    const auto path = testing::makeAppImage(home / "Applications/Tool.AppImage", toolSpec());
    const UninstallReview review = scanner.scan(path);
    EXPECT_EQ(review.app.format, AppFormat::appImage);
    // Fatal, since indexing an empty vector below would be undefined.
    ASSERT_FALSE(review.items.empty());
    EXPECT_EQ(review.items[0].url, path);
    EXPECT_EQ(review.items[0].kind, ReviewItem::Kind::application);
    // The size is the length of the file's content, not the space it takes on disk.
    EXPECT_EQ(review.items[0].bytes, static_cast<std::int64_t>(testing::readFile(path).size()));
    EXPECT_TRUE(review.items[0].isPreselected());
}

}  // namespace
}  // namespace skarbo
