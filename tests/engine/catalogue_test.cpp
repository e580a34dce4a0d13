/*
 * Checks which application bundles a scanner lists from a set of root folders, and in what order.
 * The fixture tests build real bundle folders on disk, pass the roots explicitly to installedApps,
 * and mostly compare the ordered paths or names that come back. A folder walk decides which
 * bundles are reached at all, and reading a bundle can still refuse it, so tests place otherwise
 * valid bundles where only the walk can drop them. The last test stands outside the fixture and
 * asks for the default roots instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::appInfo;
using testing::makeBundle;
using testing::makeFolders;
using testing::makeSymlink;
using testing::PlistFormat;
using testing::ScopedEnv;
using testing::TempDir;
using testing::TempHome;
using testing::writeFile;

// Keeps the order of the result, so one ElementsAre checks both which apps are listed and how they
// are sorted.
std::vector<std::string> paths(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> result;
    for (const auto& app : apps) result.push_back(app.url);
    return result;
}

std::vector<std::string> names(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> result;
    for (const auto& app : apps) result.push_back(app.name);
    return result;
}

// Members are built in declaration order: home must come first, because xdg and scanner take their
// paths from it. The bundles go into root, a folder apart from that home.
class CatalogueTest : public ::testing::Test {
protected:
    TempHome home;
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    TempDir root;
    UninstallScanner scanner{home.path(), home / "Own.app"};

    // A valid bundle named `stem`.app under root/`folder`, its display name `stem`.
    std::string app(const std::string& folder, const std::string& stem) {
        // Raising serial first gives identifiers org.example.1, org.example.2 and so on, so
        // bundles made here never share one within a test.
        return makeBundle(folder.empty() ? root.path() : root / folder, stem + ".app",
                          appInfo(stem, "org.example." + std::to_string(++serial)));
    }
    int serial = 0;
};

TEST_F(CatalogueTest, WalksTwoOrdinaryFoldersDownAndNoFurther) {
    const std::string a = app("", "A");
    const std::string b = app("one", "B");
    const std::string c = app("one/two", "C");
    // Root is level zero, "one" is level one and "two" level two. D sits in a third folder down,
    // so the expected list ends with C.
    app("one/two/three", "D");
    EXPECT_THAT(paths(scanner.installedApps({root.path()})), ElementsAre(a, b, c));
}

TEST_F(CatalogueTest, NeverEntersLinksHiddenFoldersPackagesOrBundles) {
    const std::string listed = app("", "Listed");
    TempDir outside;
    // The link targets are valid bundles outside root, so following either link would add an entry
    // and fail the test.
    const std::string target = makeBundle(outside.path(), "Target.app", appInfo("Target", "org.example.target"));
    makeBundle(outside / "Folder", "Behind.app", appInfo("Behind", "org.example.behind"));
    makeSymlink(target, root / "Linked.app");
    makeSymlink(outside / "Folder", root / "Linked folder");
    // These would be accepted on their own: only the walk keeps them out.
    app(".hidden", "InHidden");
    app("Plugins.bundle", "InPackage");
    makeBundle(root.path(), ".Hidden.app", appInfo("Hidden", "org.example.hidden"));
    // And these are refused when read: nested, not an application, not a folder.
    app("Listed.app/Contents/Helpers", "Helper");
    // The name ends in .app, so only the package type in its property list can rule this one out.
    makeBundle(root.path(), "Kit.app", {{"CFBundlePackageType", "FMWK"}, {"CFBundleName", "Kit"}});
    writeFile(root / "File.app", "not a folder");

    EXPECT_THAT(paths(scanner.installedApps({root.path()})), ElementsAre(listed));
}

TEST_F(CatalogueTest, UpperCaseExtensionIsListed) {
    const std::string upper = makeBundle(root.path(), "Loud.APP", appInfo("Loud", "org.example.loud"));
    const std::string inFolder = makeBundle(root / "Folder", "Mixed.App", appInfo("Mixed", "org.example.mixed"));
    EXPECT_THAT(paths(scanner.installedApps({root.path()})), ElementsAre(upper, inFolder));
}

TEST_F(CatalogueTest, SortsByNameIgnoringCaseAndComparingNumbers) {
    // Digit runs compare as numbers, so 2, 3, 10 come in that order, where plain text would put
    // "App 10" before "App 2". Comparing raw bytes would also put "app 3" and "beta" after "Zed".
    for (const char* name : {"Zed", "App 10", "beta", "App 2", "app 3", "Alpha", "App 1b"}) app("", name);
    EXPECT_THAT(names(scanner.installedApps({root.path()})),
                ElementsAre("Alpha", "App 1b", "App 2", "app 3", "App 10", "beta", "Zed"));
}

TEST_F(CatalogueTest, EqualNamesAreOrderedByPath) {
    // Created in the reverse of the expected order, so listing order cannot pass for it.
    const std::string z = makeBundle(root / "z", "Same.app", appInfo("Same", "org.example.z"));
    // The file name differs but the display name is the same. Ordering by file name would put this
    // bundle first; ordering by full path puts it between a and z.
    const std::string m = makeBundle(root / "m", "Other.app", appInfo("Same", "org.example.m"));
    const std::string a = makeBundle(root / "a", "Same.app", appInfo("Same", "org.example.a"));
    EXPECT_THAT(paths(scanner.installedApps({root.path()})), ElementsAre(a, m, z));
}

TEST_F(CatalogueTest, EveryRootContributesAndEachPathIsListedOnce) {
    TempDir second;
    const std::string first = app("", "Twin");
    const std::string other = makeBundle(second.path(), "Twin.app", appInfo("Twin", "org.example.twin"));
    const std::string nested = app("Sub", "Deep");
    // The two Twins tie on name, and which temporary folder has the lower path is not known
    // beforehand, so their order is worked out by sorting.
    std::vector<std::string> expected = {first, other};
    std::sort(expected.begin(), expected.end());
    expected.insert(expected.begin(), nested);  // "Deep" sorts before "Twin"

    // The same bundles reached from overlapping or repeated roots appear once.
    EXPECT_THAT(paths(scanner.installedApps({root.path(), second.path(), root / "Sub", root.path()})),
                ElementsAreArray(expected));
}

TEST_F(CatalogueTest, MissingRootsContributeNothing) {
    const std::string a = app("", "A");
    writeFile(root / "plain file", "x");
    // Four unusable roots come before the good one: none may throw or stop the later root from
    // being read.
    EXPECT_THAT(paths(scanner.installedApps({root / "missing", root / "plain file", root / "plain file/below", "",
                                             root.path()})),
                ElementsAre(a));
    EXPECT_TRUE(scanner.installedApps({root / "missing"}).empty());
    // An empty list means no roots at all, unlike the call without an argument in the last test.
    EXPECT_TRUE(scanner.installedApps({}).empty());
}

TEST_F(CatalogueTest, OwnBundleIsLeftOut) {
    const std::string own = app("", "Skarbo");
    const std::string other = app("", "Other");
    // The fixture's scanner has its own path outside root, so this one is given a valid bundle
    // inside it.
    const UninstallScanner self(home.path(), own);
    EXPECT_THAT(paths(self.installedApps({root.path()})), ElementsAre(other));
}

TEST_F(CatalogueTest, ListedAppsCarryWhatTheBundleReaderReads) {
    const std::string bundle = makeBundle(root / "Folder", "Tool.app", appInfo("Tool", "org.example.tool", "4.5"),
                                          PlistFormat::binary);
    const auto apps = scanner.installedApps({root.path()});
    // Stops the test before apps[0] would read past the end of an empty list.
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0], scanner.application(bundle));
}

TEST(Catalogue, DefaultRootsIncludeTheHomeApplicationsFolder) {
    TempHome home;
    ScopedEnv xdg("XDG_DATA_HOME", home / ".local/share");
    const std::string mine = makeBundle(home / "Applications/Utilities", "Mine.app", appInfo("Mine", "org.ex.mine"));
    const UninstallScanner scanner(home.path(), home / "Own.app");
    // The default roots may hold other apps on the machine running the test, so only membership is
    // checked.
    EXPECT_THAT(paths(scanner.installedApps()), Contains(mine));
}

}  // namespace
}  // namespace skarbo
