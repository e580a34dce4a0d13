// Items that another installed application would also find: which ones are
// flagged, with whom, and that the catalogue's reads are not repeated while
// the bundles stay the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"
#include "support/macho_builder.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::appInfo;
using testing::makeBundle;
using testing::ScopedEnv;
using testing::TempDir;
using testing::TempHome;
using testing::writeSizedFile;

constexpr const char* kGroup = "group.org.example.suite";

// A home whose Applications folder is one root of the catalogue and a second
// folder that stands for "/Applications".
class SharedItemsTest : public ::testing::Test {
protected:
    TempHome home;
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    TempDir system;
    UninstallScanner scanner =
        UninstallScanner(home.path(), home / "Own.app").withApplicationRoots({system.path(), home / "Applications"});

    std::string lib(const std::string& relative) const { return home.library() + "/" + relative; }
    std::string homeApps() const { return home / "Applications"; }

    // A bundle whose executable is signed with the app group.
    static std::string groupApp(const std::string& folder, const std::string& fileName, const std::string& name,
                                const std::string& id) {
        const std::string bundle = makeBundle(folder, fileName, appInfo(name, id));
        testing::writeExecutable(bundle, name, groupExecutable());
        return bundle;
    }
    // The same bytes in every bundle: the maker signs its applications alike.
    static std::string groupExecutable() {
        return testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({kGroup}));
    }

    static const ReviewItem& itemAt(const UninstallReview& review, const std::string& url) {
        for (const auto& item : review.items)
            if (item.url == url) return item;
        ADD_FAILURE() << "no item " << url;
        return review.items.front();
    }
};

std::vector<std::string> preselected(const UninstallReview& review) {
    std::vector<std::string> urls;
    for (const auto& item : review.items)
        if (item.isPreselected()) urls.push_back(item.url);
    return urls;
}

TEST_F(SharedItemsTest, SiblingsSharingAnAppGroupClaimItsItemsInCatalogueOrder) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    // Names whose order differs between plain bytes and the catalogue's.
    const std::string gamma = groupApp(system.path(), "Gamma.app", "gamma", "org.example.gamma");
    const std::string beta = groupApp(homeApps(), "Beta.app", "Beta", "org.example.beta");
    makeBundle(homeApps(), "Unsigned.app", appInfo("Unsigned", "org.example.unsigned"));
    writeSizedFile(lib(std::string("Group Containers/") + kGroup + "/data"), 10);
    writeSizedFile(lib(std::string("Application Scripts/") + kGroup + "/script"), 10);
    writeSizedFile(lib("Caches/org.example.alpha/cache"), 10);

    const auto review = scanner.scan(alpha);
    const std::vector<AppReference> siblings = {{"Beta", beta}, {"gamma", gamma}};
    EXPECT_EQ(itemAt(review, lib(std::string("Group Containers/") + kGroup)).sharedWith, siblings);
    EXPECT_EQ(itemAt(review, lib(std::string("Application Scripts/") + kGroup)).sharedWith, siblings);
    EXPECT_THAT(itemAt(review, lib("Caches/org.example.alpha")).sharedWith, IsEmpty());
    EXPECT_THAT(itemAt(review, alpha).sharedWith, IsEmpty());
    EXPECT_THAT(preselected(review), ElementsAre(alpha, lib("Caches/org.example.alpha")));
}

TEST_F(SharedItemsTest, TwoCopiesOfOneApplicationClaimEachOthersItems) {
    const std::string old = makeBundle(system.path(), "Foo.app", appInfo("Foo", "org.example.foo", "1.0"));
    const std::string current = makeBundle(homeApps(), "Foo.app", appInfo("Foo", "org.example.foo", "2.0"));
    const std::vector<std::string> byIdentifier = {
        "Application Support/org.example.foo", "Preferences/org.example.foo.plist", "Caches/org.example.foo",
        "Preferences/ByHost/org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist"};
    for (const auto& relative : byIdentifier) writeSizedFile(lib(relative), 5);
    writeSizedFile(lib("Caches/Foo"), 5);

    for (const auto& [scanned, other] : {std::pair{current, old}, std::pair{old, current}}) {
        SCOPED_TRACE(scanned);
        const auto review = scanner.scan(scanned);
        ASSERT_EQ(review.items.size(), byIdentifier.size() + 2);
        EXPECT_THAT(review.items[0].sharedWith, IsEmpty()) << "each copy is its own bundle";
        const std::vector<AppReference> copy = {{"Foo", other}};
        for (const auto& relative : byIdentifier) EXPECT_EQ(itemAt(review, lib(relative)).sharedWith, copy);
        EXPECT_EQ(itemAt(review, lib("Caches/Foo")).sharedWith, copy);
        EXPECT_THAT(preselected(review), ElementsAre(scanned));
    }
}

TEST_F(SharedItemsTest, AnotherApplicationNamedLikeANameMatchClaimsIt) {
    const std::string notes = makeBundle(homeApps(), "Notes Editor.app", appInfo("Notes", "org.example.notes"));
    // Its bundle file name is the other's name; its own name is the other's
    // bundle file name: both rules of the name rows count.
    const std::string jotter = makeBundle(system.path(), "Notes.app", appInfo("Notes Editor", "org.other.jotter"));
    for (const char* relative : {"Application Support/Notes", "Logs/Notes Editor", "Caches/org.example.notes"})
        writeSizedFile(lib(relative), 5);
    // An application whose bundle identifier is a name row of ours.
    const std::string plain = makeBundle(system.path(), "Plain.app", appInfo("Plain", "Notes"));

    const auto review = scanner.scan(notes);
    const std::vector<AppReference> both = {{"Notes Editor", jotter}, {"Plain", plain}};
    EXPECT_EQ(itemAt(review, lib("Application Support/Notes")).sharedWith, both);
    EXPECT_EQ(itemAt(review, lib("Logs/Notes Editor")).sharedWith,
              (std::vector<AppReference>{{"Notes Editor", jotter}}));
    EXPECT_THAT(itemAt(review, lib("Caches/org.example.notes")).sharedWith, IsEmpty());
    EXPECT_THAT(preselected(review), ElementsAre(notes, lib("Caches/org.example.notes")));
}

// Bundles that are not the scanned one, though a comparison of spellings or
// of main executables alone would say otherwise: each claims the item. An
// application whose rules never look in the Library claims nothing there,
// whatever its name.
TEST_F(SharedItemsTest, AnotherApplicationClaimsWhatItWouldFindAndNothingElse) {
    struct Case {
        const char* name;
        // Makes the world; returns the scanned bundle and the other one.
        std::pair<std::string, std::string> (*make)(const std::string& userApps, const std::string& systemApps);
        const char* item;       // below Library
        const char* otherName;  // null: the other claims nothing
    };
    const std::vector<Case> cases = {
        {"a copy whose name differs only in letter case",
         [](const std::string& userApps, const std::string&) {
             const std::string older = makeBundle(userApps, "notes.app", appInfo("Notes", "org.notes", "1.0"));
             const std::string current = makeBundle(userApps, "Notes.app", appInfo("Notes", "org.notes", "2.0"));
             return std::pair{older, current};
         },
         "Application Support/org.notes", "Notes"},
        {"a helper inside another application signed with the group",
         [](const std::string& userApps, const std::string& systemApps) {
             const std::string alpha = groupApp(userApps, "Alpha.app", "Alpha", "org.example.alpha");
             const std::string suite = makeBundle(systemApps, "Suite.app", appInfo("Suite", "org.example.suite"));
             groupApp(suite + "/Contents/Library/LoginItems", "Suite Agent.app", "Suite Agent",
                      "org.example.suite.agent");
             return std::pair{alpha, suite};
         },
         "Group Containers/group.org.example.suite", "Suite"},
        {"an AppImage of the same name and identifier",
         [](const std::string& userApps, const std::string&) {
             const std::string tool = makeBundle(userApps, "Tool.app", appInfo("Tool", "org.example.Tool"));
             testing::AppImageLayout layout;
             layout.files["org.example.Tool.desktop"] = testing::desktopEntry("Tool", "tool %U");
             layout.files["usr/share/metainfo/org.example.Tool.metainfo.xml"] = testing::metainfoXml("org.example.Tool");
             return std::pair{tool, testing::makeAppImage(userApps + "/Tool.AppImage", layout)};
         },
         "Application Support/Tool", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [scanned, other] = c.make(homeApps(), system.path());
        if (scanned.ends_with("notes.app") && testing::namesIn(homeApps()).size() == 1) {
            // The two copies are one folder: the file system ignores letter case.
            std::filesystem::remove_all(homeApps());
            continue;
        }
        writeSizedFile(lib(c.item) + "/data", 10);

        // Found by the identifier as well, which the AppImage has too.
        if (!c.otherName) writeSizedFile(lib("Caches/org.example.Tool/cache"), 10);

        const auto review = scanner.scan(scanned);
        if (c.otherName) {
            EXPECT_EQ(itemAt(review, lib(c.item)).sharedWith, (std::vector<AppReference>{{c.otherName, other}}));
            EXPECT_THAT(preselected(review), ElementsAre(scanned));
        } else {
            ASSERT_EQ(scanner.installedApps().size(), 2u) << "the other is listed";
            EXPECT_THAT(itemAt(review, lib(c.item)).sharedWith, IsEmpty());
            EXPECT_THAT(itemAt(review, lib("Caches/org.example.Tool")).sharedWith, IsEmpty());
            // A name match is never preselected; the identifier match is, unshared.
            EXPECT_THAT(preselected(review), ElementsAre(scanned, lib("Caches/org.example.Tool")));
        }
        std::filesystem::remove_all(home.library());
        std::filesystem::remove_all(homeApps());
        std::filesystem::remove_all(system.path() + "/Suite.app");
    }
}

// What a link inside another application's bundle leads to is not that
// application's: a helper there claims nothing for it, at any depth of the
// helper folder's way.
TEST_F(SharedItemsTest, AHelperReachedThroughALinkInsideABundleClaimsNothing) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    writeSizedFile(lib("Group Containers/group.org.example.suite") + "/data", 10);
    for (const char* linked : {"Contents/Library", "Contents/Library/LoginItems"}) {
        SCOPED_TRACE(linked);
        const std::string suite = makeBundle(system.path(), "Suite.app", appInfo("Suite", "org.example.suite"));
        TempDir elsewhere;
        // The helper where the link leads, at the place it would have below it.
        const std::string below = std::string("Contents/Library/LoginItems").substr(std::string(linked).size());
        groupApp(elsewhere.path() + below, "Suite Agent.app", "Suite Agent", "org.example.suite.agent");
        std::filesystem::remove_all(suite + "/" + linked);
        testing::makeSymlink(elsewhere.path(), suite + "/" + linked);

        const auto review = scanner.scan(alpha);
        EXPECT_THAT(itemAt(review, lib("Group Containers/group.org.example.suite")).sharedWith, IsEmpty());
        std::filesystem::remove_all(suite);
    }
}

TEST_F(SharedItemsTest, UnsharedItemsAreUnchanged) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    makeBundle(system.path(), "Other.app", appInfo("Other", "org.example.other"));
    writeSizedFile(lib(std::string("Group Containers/") + kGroup + "/data"), 10);
    writeSizedFile(lib("Preferences/org.example.alpha.plist"), 10);
    writeSizedFile(lib("Caches/Alpha/cache"), 10);

    // The same home with no other application installed.
    const auto alone = scanner.withApplicationRoots({homeApps()}).scan(alpha);
    EXPECT_EQ(scanner.scan(alpha).items, alone.items);
    for (const auto& item : alone.items) EXPECT_THAT(item.sharedWith, IsEmpty()) << item.url;
}

TEST_F(SharedItemsTest, TheApplicationItselfAndItsNestedBundlesAreNotOthers) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    // A helper inside the bundle, signed alike and named alike.
    groupApp(alpha + "/Contents/Library/LoginItems", "Alpha.app", "Alpha", "org.example.alpha");
    writeSizedFile(lib(std::string("Group Containers/") + kGroup + "/data"), 10);
    writeSizedFile(lib("Caches/Alpha/cache"), 10);
    writeSizedFile(lib("Caches/org.example.alpha/cache"), 10);

    // Listed twice: through both roots, and once more by a root inside it.
    const auto review = scanner.withApplicationRoots({homeApps(), homeApps(), alpha + "/Contents/Library"})
                            .scan(alpha);
    ASSERT_EQ(review.items.size(), 4u);
    for (const auto& item : review.items) EXPECT_THAT(item.sharedWith, IsEmpty()) << item.url;
}

TEST_F(SharedItemsTest, ASecondScanReadsNoBundleAgainUntilOneChanges) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    const std::string beta = groupApp(homeApps(), "Beta.app", "Beta", "org.example.beta");
    const std::string gamma = groupApp(system.path(), "Gamma.app", "Gamma", "org.example.gamma");
    writeSizedFile(lib(std::string("Group Containers/") + kGroup + "/data"), 10);

    CatalogueCache cache;
    const auto first = scanner.scan(alpha, cache);
    const auto reads = cache.readCount();
    EXPECT_EQ(reads, 6u) << "the three information lists and the three signatures, each once";
    EXPECT_EQ(scanner.scan(alpha, cache).items, first.items);
    EXPECT_EQ(cache.readCount(), reads);

    // Beta's signature is replaced by one without the group, Gamma's list is
    // rewritten in place: each is read again, once.
    const std::string replacement = beta + "/Contents/MacOS/Beta.new";
    testing::writeFile(replacement, testing::buildMachO(testing::Arch::arm64, true, std::nullopt));
    ASSERT_EQ(std::rename(replacement.c_str(), (beta + "/Contents/MacOS/Beta").c_str()), 0);
    auto renamed = appInfo("Gamma Two", "org.example.gamma");
    renamed.back() = {"CFBundleExecutable", "Gamma"};
    testing::writeFile(gamma + "/Contents/Info.plist", testing::encodePlist(renamed, testing::PlistFormat::xml));
    const auto third = scanner.scan(alpha, cache);
    EXPECT_EQ(cache.readCount(), reads + 2);
    EXPECT_EQ(third.items.at(1).sharedWith, (std::vector<AppReference>{{"Gamma Two", gamma}}));

    // The listing for the sidebar goes through the same cache.
    EXPECT_EQ(scanner.installedApps(&cache).size(), 3u);
    EXPECT_EQ(cache.readCount(), reads + 2);
}

TEST_F(SharedItemsTest, WithNothingButTheBundleTheCatalogueIsNotRead) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    const std::string beta = groupApp(homeApps(), "Beta.app", "Beta", "org.example.beta");
    testing::OpenCounter betaInfo(beta + "/Contents/Info.plist");
    CatalogueCache cache;
    EXPECT_EQ(scanner.scan(alpha, cache).items.size(), 1u);
    EXPECT_EQ(cache.readCount(), 2u) << "the scanned application's own list and signature only";
    if (betaInfo.valid()) {
        EXPECT_EQ(betaInfo.opens(), 0);
    }
}

// Every open of the file is counted, whatever code path makes it: a read
// that bypasses the cache shows here even when the cache's count looks right.
TEST_F(SharedItemsTest, EachInformationListIsOpenedOncePerScanAndOncePerListing) {
    const std::string alpha = groupApp(homeApps(), "Alpha.app", "Alpha", "org.example.alpha");
    const std::string beta = groupApp(system.path(), "Beta.app", "Beta", "org.example.beta");
    writeSizedFile(lib(std::string("Group Containers/") + kGroup + "/data"), 10);
    writeSizedFile(lib("Caches/org.example.alpha/cache"), 10);
    testing::OpenCounter alphaInfo(alpha + "/Contents/Info.plist");
    testing::OpenCounter betaInfo(beta + "/Contents/Info.plist");
    if (!alphaInfo.valid() || !betaInfo.valid()) GTEST_SKIP() << "no inotify";

    // A scan with a cache of its own: the application is read, its groups
    // found and every installed application checked for shared items.
    const auto review = scanner.scan(alpha);
    ASSERT_EQ(review.items.size(), 3u);
    EXPECT_THAT(itemAt(review, lib(std::string("Group Containers/") + kGroup)).sharedWith,
                ElementsAre(AppReference{"Beta", beta}));
    EXPECT_EQ(alphaInfo.opens(), 1);
    EXPECT_EQ(betaInfo.opens(), 1);

    // A listing without a cache reads each list once; a scan with a cache
    // that holds them reads none.
    EXPECT_EQ(scanner.installedApps().size(), 2u);
    EXPECT_EQ(alphaInfo.opens(), 2);
    EXPECT_EQ(betaInfo.opens(), 2);
    CatalogueCache cache;
    scanner.installedApps(&cache);
    scanner.scan(alpha, cache);
    EXPECT_EQ(alphaInfo.opens(), 3);
    EXPECT_EQ(betaInfo.opens(), 3);
}

}  // namespace
}  // namespace skarbo
