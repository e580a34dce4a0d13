#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/size_reader.h"
#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"
#include "support/macho_builder.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::appInfo;
using testing::makeBundle;
using testing::makeFolders;
using testing::makeSymlink;
using testing::ScopedEnv;
using testing::ScopedImmutable;
using testing::TempHome;
using testing::writeSizedFile;
using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

constexpr const char* kId = "org.example.foo";
constexpr std::int64_t kFolderBytes = 123;  // what an entry folder holds
constexpr std::int64_t kFileBytes = 45;     // the size of an entry file

// A home with the application "Foo" (bundle "Foo Tool.app", identifier
// org.example.foo) in its Applications folder.
class ScanTest : public ::testing::Test {
protected:
    TempHome home;
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    UninstallScanner scanner{home.path(), home / "Own.app"};

    std::string lib(const std::string& relative) const { return home.library() + "/" + relative; }

    std::string bundle(const std::string& fileName = "Foo Tool.app",
                       const testing::PlistDict& info = appInfo("Foo", kId)) {
        return makeBundle(home / "Applications", fileName, info);
    }

    // An entry folder holding one file, or an entry file.
    void entry(const std::string& relative, bool folder = true) {
        if (folder)
            writeSizedFile(lib(relative) + "/data", kFolderBytes);
        else
            writeSizedFile(lib(relative), kFileBytes);
    }

    static ReviewItem appItem(const std::string& bundlePath) {
        return {bundlePath,
                Kind::application,
                *FileStamp::capture(bundlePath),
                Match::bundle,
                testing::treeBytes(bundlePath),
                false};
    }

    // The item an entry made by entry() becomes.
    ReviewItem item(const std::string& relative, Kind kind, Match match, bool folder = true) const {
        const auto stamp = FileStamp::capture(lib(relative));
        EXPECT_TRUE(stamp.has_value()) << relative;
        return {lib(relative), kind, stamp.value_or(FileStamp{}), match, folder ? kFolderBytes : kFileBytes, false};
    }
};

// ---- The location table ----

struct Row {
    const char* label;
    const char* relative;  // below Library
    Kind kind;
    Match match;
    bool folder;
};

// In production order: identifier rows, ByHost, then the rows of the name
// "Foo" and of the bundle file name "Foo Tool".
const Row kRows[] = {
    {"1", "Application Support/org.example.foo", Kind::support, Match::bundle, true},
    {"2", "Preferences/org.example.foo.plist", Kind::preferences, Match::bundle, false},
    {"3", "Preferences/org.example.foo.plist.lockfile", Kind::preferences, Match::bundle, false},
    {"4", "Caches/org.example.foo", Kind::caches, Match::bundle, true},
    {"5", "Saved Application State/org.example.foo.savedState", Kind::savedState, Match::bundle, true},
    {"6", "Containers/org.example.foo", Kind::container, Match::bundle, true},
    {"7", "Application Scripts/org.example.foo", Kind::scripts, Match::bundle, true},
    {"8", "Logs/org.example.foo", Kind::logs, Match::bundle, false},
    {"9", "WebKit/org.example.foo", Kind::webData, Match::bundle, true},
    {"10", "HTTPStorages/org.example.foo", Kind::webData, Match::bundle, true},
    {"11", "HTTPStorages/org.example.foo.binarycookies", Kind::webData, Match::bundle, false},
    {"12", "Cookies/org.example.foo.binarycookies", Kind::webData, Match::bundle, false},
    {"13", "Preferences/ByHost/org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist", Kind::preferences,
     Match::bundle, false},
    {"14 name", "Application Support/Foo", Kind::support, Match::name, true},
    {"15 name", "Caches/Foo", Kind::caches, Match::name, false},
    {"16 name", "Logs/Foo", Kind::logs, Match::name, true},
    {"14 file name", "Application Support/Foo Tool", Kind::support, Match::name, false},
    {"15 file name", "Caches/Foo Tool", Kind::caches, Match::name, true},
    {"16 file name", "Logs/Foo Tool", Kind::logs, Match::name, true},
};

class ScanRowTest : public ScanTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ScanRowTest, FindsTheEntryOfItsRow) {
    const Row& row = GetParam();
    const std::string app = bundle();
    entry(row.relative, row.folder);
    const auto review = scanner.scan(app);
    EXPECT_EQ(review.app, scanner.application(app));
    EXPECT_THAT(review.items, ElementsAre(appItem(app), item(row.relative, row.kind, row.match, row.folder)));
}

INSTANTIATE_TEST_SUITE_P(Rows, ScanRowTest, ::testing::ValuesIn(kRows), [](const auto& param) {
    std::string name = std::string("row_") + param.param.label;
    for (auto& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST_F(ScanTest, AllRowsAtOnceComeInProductionOrder) {
    const std::string app = bundle();
    // Created back to front, so no creation order can pass for production order.
    for (auto it = std::rbegin(kRows); it != std::rend(kRows); ++it) entry(it->relative, it->folder);
    std::vector<ReviewItem> expected = {appItem(app)};
    for (const auto& row : kRows) expected.push_back(item(row.relative, row.kind, row.match, row.folder));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

TEST_F(ScanTest, OnlyTheApplicationWhenNothingIsThere) {
    const std::string app = bundle();
    makeFolders(lib("Application Support"));
    makeFolders(lib("Preferences/ByHost"));
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app)));
}

TEST_F(ScanTest, ByHostNeedsTheIdentifierAUuidAndPlist) {
    const std::string app = bundle();
    const std::string byHost = "Preferences/ByHost/";
    const std::vector<std::string> found = {
        "org.example.foo.00000000-0000-0000-0000-000000000000.plist",
        "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
        "org.example.foo.Abcdef01-2345-6789-ABCD-ef0123456789.plist",
        "org.example.foo.abcdef01-2345-6789-abcd-ef0123456789.plist",
    };
    for (auto it = found.rbegin(); it != found.rend(); ++it) entry(byHost + *it, false);
    for (const char* ignored : {
             "org.example.foo.plist",
             "org.example.foo.MacBook.plist",
             "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist.lockfile",
             "org.example.foox.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
             "org.example.foo.helper.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
             "org.example.fo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
             "Org.Example.Foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
             "org.example.foo.0123ABCD456789ABCDEF0123456789AB.plist",
             "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AG.plist",
             "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789A.plist",
             "org.example.foo.{0123ABCD-4567-89AB-CDEF-0123456789AB}.plist",
             "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.PLIST",
             "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist.plist",
             "com.other.app.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
         })
        entry(byHost + ignored, false);
    // A qualifying name that is a link is still refused by the candidate test.
    makeSymlink(lib(byHost + found[0]),
                lib(byHost + "org.example.foo.11111111-1111-1111-1111-111111111111.plist"));

    std::vector<ReviewItem> expected = {appItem(app)};
    for (const auto& name : found) expected.push_back(item(byHost + name, Kind::preferences, Match::bundle, false));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

TEST_F(ScanTest, ByHostReachedThroughALinkIsNotSearched) {
    const std::string app = bundle();
    entry("Elsewhere/org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist", false);
    makeSymlink(lib("Elsewhere"), lib("Preferences/ByHost"));
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app)));
}

TEST_F(ScanTest, WithoutAnIdentifierOnlyNameRowsAreProbed) {
    const std::string app = bundle("Foo Tool.app", appInfo("Foo", "org.example_foo"));
    for (const char* relative : {"Application Support/org.example_foo", "Caches/org.example_foo",
                                 "Preferences/org.example_foo.plist"})
        entry(relative);
    entry("Preferences/ByHost/org.example_foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist", false);
    entry("Application Support/Foo");
    entry("Logs/Foo Tool", false);
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/Foo", Kind::support, Match::name),
                            item("Logs/Foo Tool", Kind::logs, Match::name, false)));
}

TEST_F(ScanTest, NamesMustMatchWholeEntriesExactly) {
    const std::string app = bundle();
    for (const char* relative : {
             "Application Support/org.example.foo.helper", "Application Support/com.org.example.foo",
             "Caches/org.example.foo2", "Caches/ORG.EXAMPLE.FOO", "Preferences/org.example.foo.plist.bak",
             "Preferences/org.example.foo", "Containers/org.example.foo.savedState", "Cookies/org.example.foo",
             "Saved Application State/org.example.foo", "Application Support/Foo Helper", "Caches/My Foo",
             "Logs/foo", "Logs/Foo Tool.app", "Library/Caches/org.example.foo",
             "Application Support/Caches/org.example.foo",
         })
        entry(relative);
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app)));
}

TEST_F(ScanTest, LinksAndSpecialFilesAreNeverItems) {
    const std::string app = bundle();
    entry("Preferences/real.plist", false);
    makeSymlink(lib("Preferences/real.plist"), lib("Preferences/org.example.foo.plist"));
    entry("Real Caches/org.example.foo");
    entry("Real Caches/Foo");
    makeSymlink(lib("Real Caches"), lib("Caches"));
    entry("Elsewhere");
    makeSymlink(lib("Elsewhere"), lib("Application Support/org.example.foo"));
    makeSymlink(lib("nowhere"), lib("Logs/org.example.foo"));
    makeFolders(lib("Containers"));
    ASSERT_EQ(::mkfifo(lib("Containers/org.example.foo").c_str(), 0600), 0);
    // One real entry among them, so the scan is seen to search at all.
    entry("Logs/Foo");
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Logs/Foo", Kind::logs, Match::name)));
}

TEST(Scan, LibraryThatIsALinkYieldsOnlyTheApplication) {
    TempHome home;
    ScopedEnv xdg("XDG_DATA_HOME", home / ".local/share");
    std::filesystem::remove(home.library());
    writeSizedFile(home / "Real Library/Application Support/org.example.foo/data", 10);
    makeSymlink(home / "Real Library", home.library());
    const std::string app = makeBundle(home / "Applications", "Foo.app", appInfo("Foo", kId));
    const UninstallScanner scanner(home.path(), home / "Own.app");
    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Kind::application);
}

TEST_F(ScanTest, FolderHoldingTheBundleIsNotProposed) {
    const std::string app =
        makeBundle(lib("Application Support/Foo"), "Foo Tool.app", appInfo("Foo", kId));
    entry("Caches/Foo");
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Caches/Foo", Kind::caches, Match::name)));
}

TEST_F(ScanTest, OwnDataFolderIsNeverProposed) {
    struct Case {
        const char* what;
        const char* bundleName;
        testing::PlistDict info;
        const char* ownFolder;  // this program's data folder, as it is spelled on disk
        std::vector<Row> found;
    };
    const std::vector<Case> cases = {
        {"named like it", "Foo.app", appInfo("org.skarbo.Skarbo", kId), "org.skarbo.Skarbo",
         {{"", "Caches/org.skarbo.Skarbo", Kind::caches, Match::name, true}}},
        {"identified like it", "Other.app", appInfo("Other", "org.skarbo.Skarbo"), "org.skarbo.Skarbo",
         {{"", "Caches/org.skarbo.Skarbo", Kind::caches, Match::bundle, true}}},
        {"bundle file named like it", "org.skarbo.Skarbo.app", appInfo("Whatever", kId), "org.skarbo.Skarbo",
         {{"", "Caches/org.skarbo.Skarbo", Kind::caches, Match::name, true}}},
        {"named like it in other letter case", "Foo.app", appInfo("ORG.SKARBO.SKARBO", kId), "ORG.SKARBO.SKARBO",
         {{"", "Caches/ORG.SKARBO.SKARBO", Kind::caches, Match::name, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome other;
        ScopedEnv otherXdg("XDG_DATA_HOME", other / ".local/share");
        const UninstallScanner otherScanner(other.path(), other / "Own.app");
        writeSizedFile(other / ("Library/Application Support/" + std::string(c.ownFolder) + "/History/x.json"),
                       kFolderBytes);
        for (const auto& row : c.found) writeSizedFile(other / ("Library/" + std::string(row.relative) + "/data"),
                                                       kFolderBytes);
        const std::string app = makeBundle(other / "Applications", c.bundleName, c.info);

        std::vector<ReviewItem> expected = {appItem(app)};
        for (const auto& row : c.found) {
            const std::string path = other / ("Library/" + std::string(row.relative));
            expected.push_back({path, row.kind, *FileStamp::capture(path), row.match, kFolderBytes, false});
        }
        EXPECT_THAT(otherScanner.scan(app).items, ElementsAreArray(expected));
    }
}

TEST_F(ScanTest, RestrictedItemsAreNotProposed) {
    const std::string app = bundle();
    entry("Caches/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    entry("Logs/org.example.foo");
    ScopedImmutable folder(lib("Caches/org.example.foo"));
    ScopedImmutable file(lib("Preferences/org.example.foo.plist"));
    if (!folder.applied() || !file.applied()) GTEST_SKIP() << "the file system cannot mark items immutable";
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Logs/org.example.foo", Kind::logs, Match::bundle)));
}

TEST_F(ScanTest, NameEqualToTheBundleFileNameIsProbedOnce) {
    const std::string app = bundle("Foo.app");
    entry("Application Support/Foo");
    entry("Caches/Foo", false);
    entry("Logs/Foo");
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/Foo", Kind::support, Match::name),
                            item("Caches/Foo", Kind::caches, Match::name, false),
                            item("Logs/Foo", Kind::logs, Match::name)));
}

TEST_F(ScanTest, NameEqualToTheIdentifierIsFoundOnceByIdentifier) {
    const std::string app = bundle("Foo Tool.app", appInfo(kId, kId));
    entry("Application Support/org.example.foo");
    entry("Caches/org.example.foo");
    entry("Logs/org.example.foo", false);
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/org.example.foo", Kind::support, Match::bundle),
                            item("Caches/org.example.foo", Kind::caches, Match::bundle),
                            item("Logs/org.example.foo", Kind::logs, Match::bundle, false)));
}

TEST_F(ScanTest, NamesThatAreNotOneComponentAreNotProbed) {
    // Each of these names, appended to a Library folder, would reach that
    // folder itself, the Library, or a folder below an entry.
    entry("Application Support/x/y");
    entry("Caches/Dot");
    entry("Caches/DotDot");
    entry("Caches/Slash");
    for (const auto& [name, stem] : std::vector<std::pair<std::string, std::string>>{
             {".", "Dot"}, {"..", "DotDot"}, {"x/y", "Slash"}}) {
        SCOPED_TRACE(name);
        const std::string app = bundle(stem + ".app", appInfo(name, "org.example." + stem));
        // The other name, the bundle's file name, is still tried.
        EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Caches/" + stem, Kind::caches,
                                                                               Match::name)));
    }
}

// ---- App-group rows ----

// Valid groups out of order, one twice, one equal to the identifier, and two
// that fail the identifier test.
const std::vector<std::string> kSignedGroups = {
    "group.org.example.b", "org.example.foo", "Z9.group",           "bad/group",
    "group.org.example.a", "bad_group",       "0digit.group",       "group.org.example.a",
};

struct Executable {
    const char* what;
    std::function<std::string()> bytes;
};

class ScanGroupTest : public ScanTest, public ::testing::WithParamInterface<Executable> {};

TEST_P(ScanGroupTest, SignedGroupsGiveContainerAndScriptsRows) {
    const std::string app = bundle();
    testing::writeExecutable(app, "Foo", GetParam().bytes());
    for (const char* group : {"0digit.group", "Z9.group", "group.org.example.a", "group.org.example.b",
                              "org.example.foo", "bad_group", "bad/group"}) {
        entry(std::string("Group Containers/") + group);
        entry(std::string("Application Scripts/") + group, false);
    }
    entry("Caches/Foo");

    std::vector<ReviewItem> expected = {
        appItem(app),
        item("Application Scripts/org.example.foo", Kind::scripts, Match::bundle, false),
        item("Caches/Foo", Kind::caches, Match::name),
    };
    for (const char* group : {"0digit.group", "Z9.group", "group.org.example.a", "group.org.example.b"}) {
        expected.push_back(item(std::string("Group Containers/") + group, Kind::sharedContainer, Match::sharedGroup));
        expected.push_back(
            item(std::string("Application Scripts/") + group, Kind::scripts, Match::sharedGroup, false));
    }
    // Its scripts folder was already found through the identifier.
    expected.push_back(item("Group Containers/org.example.foo", Kind::sharedContainer, Match::sharedGroup));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Executables, ScanGroupTest,
    ::testing::Values(
        Executable{"thin_arm64",
                   [] { return testing::buildMachO(testing::Arch::arm64, true,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"thin_x86_64",
                   [] { return testing::buildMachO(testing::Arch::x86_64, true,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"thin_i386",
                   [] { return testing::buildMachO(testing::Arch::i386, false,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"fat_prefers_arm64",
                   [] {
                       return testing::buildFat(
                           {{testing::Arch::x86_64,
                             testing::buildMachO(testing::Arch::x86_64, true,
                                                 testing::appGroupEntitlements({"group.other.slice"}))},
                            {testing::Arch::arm64,
                             testing::buildMachO(testing::Arch::arm64, true,
                                                 testing::appGroupEntitlements(kSignedGroups))}});
                   }},
        Executable{"fat64", [] {
                       return testing::buildFat({{testing::Arch::x86_64,
                                                  testing::buildMachO(testing::Arch::x86_64, true,
                                                                      testing::appGroupEntitlements(kSignedGroups))}},
                                                true);
                   }}),
    [](const auto& param) { return std::string(param.param.what); });

struct NoGroups {
    const char* what;
    testing::PlistDict info;
    // Puts the executable in place, given the bundle and a folder outside it.
    std::function<void(const std::string& bundle, const std::string& outside)> prepare;
};

TEST_F(ScanTest, ExecutablesThatYieldNoGroups) {
    const std::string signedBytes =
        testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({"group.org.example.a"}));
    const auto info = [](const std::optional<std::string>& executable) {
        testing::PlistDict dict = {{"CFBundlePackageType", "APPL"}, {"CFBundleName", "Foo"},
                                   {"CFBundleIdentifier", kId}};
        if (executable) dict.emplace_back("CFBundleExecutable", *executable);
        return dict;
    };
    const std::vector<NoGroups> cases = {
        {"signature without entitlements", info("Foo"),
         [](const std::string& b, const std::string&) {
             testing::writeExecutable(b, "Foo", testing::buildMachO(testing::Arch::arm64, true, std::nullopt));
         }},
        {"no signature", info("Foo"),
         [&](const std::string& b, const std::string&) {
             testing::writeExecutable(
                 b, "Foo",
                 testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({"group.org.example.a"}),
                                     {.codeSignature = false}));
         }},
        {"groups as one string", info("Foo"),
         [](const std::string& b, const std::string&) {
             testing::writeExecutable(
                 b, "Foo",
                 testing::buildMachO(testing::Arch::arm64, true,
                                     testing::entitlementsPlist({{testing::appGroupsEntitlement,
                                                                  "group.org.example.a"}})));
         }},
        {"executable links out of the bundle", info("Foo"),
         [&](const std::string& b, const std::string& outside) {
             testing::writeFile(outside + "/Foo", signedBytes);
             makeSymlink(outside + "/Foo", b + "/Contents/MacOS/Foo");
         }},
        {"executable named ../x", info("../x"),
         [&](const std::string& b, const std::string&) { testing::writeFile(b + "/Contents/x", signedBytes); }},
        {"executable named ..", info(".."),
         [&](const std::string& b, const std::string&) { testing::writeExecutable(b, "Foo", signedBytes); }},
        {"no executable key", info(std::nullopt),
         [&](const std::string& b, const std::string&) { testing::writeExecutable(b, "Foo", signedBytes); }},
        {"executable is a folder", info("Foo"),
         [&](const std::string& b, const std::string&) {
             testing::writeExecutable(b, "Foo/Foo", signedBytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome other;
        testing::TempDir outside;
        ScopedEnv otherXdg("XDG_DATA_HOME", other / ".local/share");
        const UninstallScanner otherScanner(other.path(), other / "Own.app");
        const std::string app = makeBundle(other / "Applications", "Foo.app", c.info);
        c.prepare(app, outside.path());
        writeSizedFile(other / "Library/Group Containers/group.org.example.a/data", 1);
        writeSizedFile(other / "Library/Application Scripts/group.org.example.a/data", 1);
        const auto items = otherScanner.scan(app).items;
        EXPECT_TRUE(otherScanner.appGroups(app).empty());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, Kind::application);
    }
}

TEST_F(ScanTest, ExecutableLinkedInsideTheBundleIsRead) {
    const std::string app = bundle();
    testing::writeFile(app + "/Contents/Resources/real",
                       testing::buildMachO(testing::Arch::arm64, true,
                                           testing::appGroupEntitlements({"group.org.example.a"})));
    makeSymlink("../Resources/real", app + "/Contents/MacOS/Foo");
    entry("Group Containers/group.org.example.a");
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Group Containers/group.org.example.a", Kind::sharedContainer,
                                               Match::sharedGroup)));
}

// ---- The shared size budget ----

// A bundle of exactly `entries` entries below it: Contents, Info.plist,
// MacOS, Resources and empty files in Resources.
std::string bundleOfEntries(const std::string& folder, std::int64_t entries) {
    const std::string app = makeBundle(folder, "Big.app", appInfo("Big", kId));
    makeFolders(app + "/Contents/Resources");
    for (std::int64_t i = 0; i < entries - 4; ++i) writeSizedFile(app + "/Contents/Resources/" + std::to_string(i), 0);
    return app;
}

TEST_F(ScanTest, BundleLargerThanTheBudgetLeavesLaterFoldersPartial) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget + 1);
    entry("Application Support/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    makeFolders(lib("Caches/org.example.foo"));
    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].sizeIsPartial);
    EXPECT_LE(items[0].bytes, appItem(app).bytes);
    EXPECT_EQ(items[1].url, lib("Application Support/org.example.foo"));
    EXPECT_EQ(items[1].bytes, 0);
    EXPECT_TRUE(items[1].sizeIsPartial);
    EXPECT_EQ(items[2], item("Preferences/org.example.foo.plist", Kind::preferences, Match::bundle, false));
    EXPECT_EQ(items[3].url, lib("Caches/org.example.foo"));
    EXPECT_EQ(items[3].bytes, 0);
    EXPECT_TRUE(items[3].sizeIsPartial);  // even an empty folder: the budget is spent
}

TEST_F(ScanTest, BundleOfExactlyTheBudgetIsMeasuredCompletely) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget);
    entry("Application Support/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], appItem(app));
    EXPECT_EQ(items[1].bytes, 0);
    EXPECT_TRUE(items[1].sizeIsPartial);
    EXPECT_EQ(items[2], item("Preferences/org.example.foo.plist", Kind::preferences, Match::bundle, false));
}

// What the bundle leaves of the budget goes to the first folder item, what
// that one leaves to the next, and so on; single files draw nothing.
TEST_F(ScanTest, TheBudgetLeftByTheBundleIsDrawnInTheOrderOfTheItems) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget - 7);
    const auto fill = [this](const std::string& relative, int files) {
        for (int i = 0; i < files; ++i) writeSizedFile(lib(relative) + "/f" + std::to_string(i), 10);
    };
    fill("Application Support/org.example.foo", 5);  // fits: 2 left after it
    entry("Preferences/org.example.foo.plist", false);
    fill("Caches/org.example.foo", 4);               // 2 of its 4 entries
    fill("Containers/org.example.foo", 1);           // nothing left
    makeFolders(lib("Logs/org.example.foo"));        // empty, but nothing left
    entry("Cookies/org.example.foo.binarycookies", false);

    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], appItem(app));
    const std::vector<std::pair<std::int64_t, bool>> sizes = {
        {50, false}, {kFileBytes, false}, {20, true}, {0, true}, {0, true}, {kFileBytes, false}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(items[i + 1].bytes, sizes[i].first) << items[i + 1].url;
        EXPECT_EQ(items[i + 1].sizeIsPartial, sizes[i].second) << items[i + 1].url;
    }
}

// ---- Refusals and cancellation ----

std::optional<UninstallError::Case> scanRefusal(const UninstallScanner& scanner, const std::string& path) {
    try {
        scanner.scan(path);
    } catch (const UninstallError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST_F(ScanTest, RefusedBundlesThrowTheirError) {
    makeFolders(home / "Applications/Empty.app");
    const std::string trashed = makeBundle(home / ".Trash", "Foo.app", appInfo("Foo", kId));
    entry("Application Support/org.example.foo");
    EXPECT_EQ(scanRefusal(scanner, home / "Applications/Empty.app"), UninstallError::Case::invalidApplication);
    EXPECT_EQ(scanRefusal(scanner, trashed), UninstallError::Case::protectedApplication);
    EXPECT_EQ(scanRefusal(scanner, "Applications/Foo Tool.app"), UninstallError::Case::invalidApplication);
}

TEST_F(ScanTest, StopRequestedBeforeTheScanThrowsCancelled) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    std::stop_source source;
    source.request_stop();
    EXPECT_THROW(scanner.scan(app, source.get_token()), ScanCancelled);
    // Vetting comes first: a refused bundle is reported as such, not as cancelled.
    EXPECT_THROW(scanner.scan(home / "Applications/Missing.app", source.get_token()), UninstallError);
}

TEST_F(ScanTest, StopRequestedWhileTheBundleIsMeasuredThrowsCancelled) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    std::stop_source source;
    int foldersOpened = 0;
    // The walk asks before it opens each subfolder of the bundle: the stop
    // arrives in the middle of the bundle's measurement.
    const host::OpenFault stopOnFirstFolder = [&](const std::string&) {
        ++foldersOpened;
        source.request_stop();
        return 0;
    };
    EXPECT_THROW(scanner.scan(app, source.get_token(), stopOnFirstFolder), ScanCancelled);
    EXPECT_EQ(foldersOpened, 1);
}

}  // namespace
}  // namespace skarbo

namespace skarbo {
namespace {

TEST(ScanHome, WithoutAnAbsoluteHomeTheScanRefusesBeforeProbing) {
    TempHome home;
    const std::string app = makeBundle(home / "Applications", "Foo.app", appInfo("Foo", kId));
    for (const std::string given : {"", "relative/home", "."}) {
        SCOPED_TRACE("home \"" + given + "\"");
        const UninstallScanner scanner(given, home / "Own.app");
        EXPECT_EQ(scanner.home(), "");
        EXPECT_EQ(scanner.library(), "");
        std::vector<std::string> probed;
        try {
            scanner.scan(app, {}, {}, [&probed](const ProbeNote& note) { probed.push_back(note.path); });
            ADD_FAILURE() << "the scan went ahead";
        } catch (const MissingHomeFolder& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("Cannot find the home folder: ", 0), 0u) << message;
            if (!given.empty()) {
                EXPECT_NE(message.find(given), std::string::npos) << message;
            }
        }
        EXPECT_TRUE(probed.empty());
        // The bundle itself can still be read: it was named by an absolute path.
        EXPECT_EQ(scanner.application(app).name, "Foo");
    }
}

TEST_F(ScanTest, TheObserverHearsOfEveryCandidateAndWhyItWasLeftOut) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    entry("Application Support/Elsewhere");
    makeSymlink(lib("Application Support/Elsewhere"), lib("Caches/org.example.foo"));
    makeFolders(lib("Containers"));
    ASSERT_EQ(::mkfifo(lib("Containers/org.example.foo").c_str(), 0600), 0);
    makeFolders(lib("Logs"));
    makeSymlink(app, lib("Logs/Foo Tool"));
    entry("Logs/Foo");

    std::vector<std::pair<std::string, ProbeNote::Verdict>> heard;
    const auto review = scanner.scan(app, {}, {}, [&](const ProbeNote& note) {
        if (note.verdict != ProbeNote::Verdict::notThere) heard.emplace_back(note.path, note.verdict);
    });
    using Verdict = ProbeNote::Verdict;
    EXPECT_THAT(heard, ElementsAre(std::pair{lib("Application Support/org.example.foo"), Verdict::found},
                                   std::pair{lib("Caches/org.example.foo"), Verdict::link},
                                   std::pair{lib("Containers/org.example.foo"), Verdict::wrongKind},
                                   std::pair{lib("Logs/Foo"), Verdict::found},
                                   std::pair{lib("Logs/Foo Tool"), Verdict::link}));
    EXPECT_EQ(review.items.size(), 3u);
}

}  // namespace
}  // namespace skarbo
