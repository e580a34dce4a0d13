// The rules a candidate location must pass to become an item: really
// there, one entry of its folder, no link, no special file, nothing the
// system protects, not the bundle nor around or in it, not this program's
// own data, not found before; and what the observer hears of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/scan_fixture.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::appInfo;
using testing::kFolderBytes;
using testing::kId;
using testing::makeBundle;
using testing::makeFolders;
using testing::makeSymlink;
using testing::Row;
using testing::ScopedEnv;
using testing::ScopedImmutable;
using testing::TempHome;
using testing::writeSizedFile;

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// Adds nothing to the shared scan fixture; it only gives these tests a suite name of their own.
// GoogleTest builds a new fixture object for each test, so nothing kept in its members passes from
// one test to the next.
class RelatedFileSearchTest : public testing::ScanTest {};

// The entry behind the link has the identifier, a UUID and the .plist ending, so the link at
// ByHost is what must keep it out. A listing that followed the link would add a second item here.
TEST_F(RelatedFileSearchTest, ByHostReachedThroughALinkIsNotSearched) {
    const std::string app = bundle();
    entry("Elsewhere/org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist", false);
    makeSymlink(lib("Elsewhere"), lib("Preferences/ByHost"));
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app)));
}

// Puts a link or special file at a different level each time: at the candidate itself, at the
// folder that holds it, with a target that is missing, and as a FIFO.
TEST_F(RelatedFileSearchTest, LinksAndSpecialFilesAreNeverItems) {
    const std::string app = bundle();
    entry("Preferences/real.plist", false);
    makeSymlink(lib("Preferences/real.plist"), lib("Preferences/org.example.foo.plist"));
    entry("Real Caches/org.example.foo");
    entry("Real Caches/Foo");
    // Here the link is the parent, and both entries below it are real. A check of the candidate's
    // last path component alone would let them through.
    makeSymlink(lib("Real Caches"), lib("Caches"));
    entry("Elsewhere");
    makeSymlink(lib("Elsewhere"), lib("Application Support/org.example.foo"));
    makeSymlink(lib("nowhere"), lib("Logs/org.example.foo"));
    makeFolders(lib("Containers"));
    // Opening a FIFO for reading normally blocks until a writer comes, so a search that opened
    // candidates before looking at their type would hang here rather than fail. mkfifo creates no
    // parent folders, hence the makeFolders call before it.
    ASSERT_EQ(::mkfifo(lib("Containers/org.example.foo").c_str(), 0600), 0);
    // One real entry among them, so the scan is seen to search at all.
    entry("Logs/Foo");
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Logs/Foo", Kind::logs, Match::name)));
}

// Uses a home of its own instead of the fixture, because the Library folder itself is replaced by
// a link.
TEST(RelatedFileSearch, LibraryThatIsALinkYieldsOnlyTheApplication) {
    TempHome home;
    ScopedEnv xdg("XDG_DATA_HOME", home / ".local/share");
    // Must run while the Library is still empty, since remove refuses a folder with entries, and
    // before makeSymlink, which needs the path to be free.
    std::filesystem::remove(home.library());
    writeSizedFile(home / "Real Library/Application Support/org.example.foo/data", 10);
    makeSymlink(home / "Real Library", home.library());
    const std::string app = makeBundle(home / "Applications", "Foo.app", appInfo("Foo", kId));
    const UninstallScanner scanner(home.path(), home / "Own.app");
    const auto items = scanner.scan(app).items;
    // Stops the test on a wrong count, because the next line reads items[0].
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Kind::application);
}

TEST_F(RelatedFileSearchTest, FolderHoldingTheBundleIsNotProposed) {
    // The bundle lies inside Application Support/Foo, a folder that the application's name
    // reaches. Proposing that folder would offer the application a second time, as part of its own
    // leftovers.
    const std::string app =
        makeBundle(lib("Application Support/Foo"), "Foo Tool.app", appInfo("Foo", kId));
    // The same name in another folder is still found, which shows that only the folder around the
    // bundle is refused and not the name.
    entry("Caches/Foo");
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Caches/Foo", Kind::caches, Match::name)));
}

TEST_F(RelatedFileSearchTest, OwnDataFolderIsNeverProposed) {
    struct Case {
        const char* what;
        const char* bundleName;
        testing::PlistDict info;
        const char* ownFolder;  // this program's data folder, as it is spelled on disk
        std::vector<Row> found;
    };
    // Each case reaches this program's data folder by another route: the name, the identifier, the
    // bundle's file name, and the name in capitals. The Caches folder spelled the same way is
    // expected each time, so the exclusion goes by location and not by name.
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
    // Every case gets a fresh home, as several use the same folder names and would otherwise find
    // what an earlier case left.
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
            // The stamp is dereferenced unchecked, so the folder must already have been written.
            // Its size is kFolderBytes because it holds just the one data file of that size.
            expected.push_back({path, row.kind, *FileStamp::capture(path), row.match, kFolderBytes, false});
        }
        EXPECT_THAT(otherScanner.scan(app).items, ElementsAreArray(expected));
    }
}

TEST_F(RelatedFileSearchTest, RestrictedItemsAreNotProposed) {
    const std::string app = bundle();
    entry("Caches/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    entry("Logs/org.example.foo");
    // Both guards must live until the scan is over. As locals they end before the fixture does.
    ScopedImmutable folder(lib("Caches/org.example.foo"));
    ScopedImmutable file(lib("Preferences/org.example.foo.plist"));
    // Without the immutable mark both entries are ordinary leftovers and would rightly be found,
    // so the expectation below holds only when both marks took.
    if (!folder.applied() || !file.applied()) GTEST_SKIP() << "the file system cannot mark items immutable";
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Logs/org.example.foo", Kind::logs, Match::bundle)));
}

// The name and the bundle's file name both give Foo, so each location could be built twice.
// ElementsAre checks count and order, and a second probe that yielded an item would fail it.
TEST_F(RelatedFileSearchTest, NameEqualToTheBundleFileNameIsProbedOnce) {
    const std::string app = bundle("Foo.app");
    entry("Application Support/Foo");
    entry("Caches/Foo", false);
    entry("Logs/Foo");
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/Foo", Kind::support, Match::name),
                            item("Caches/Foo", Kind::caches, Match::name, false),
                            item("Logs/Foo", Kind::logs, Match::name)));
}

// Every location here is reached by the identifier and by the name alike. One item is expected for
// each, with Match::bundle, so the identifier's claim wins over the name's.
TEST_F(RelatedFileSearchTest, NameEqualToTheIdentifierIsFoundOnceByIdentifier) {
    const std::string app = bundle("Foo Tool.app", appInfo(kId, kId));
    entry("Application Support/org.example.foo");
    entry("Caches/org.example.foo");
    entry("Logs/org.example.foo", false);
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/org.example.foo", Kind::support, Match::bundle),
                            item("Caches/org.example.foo", Kind::caches, Match::bundle),
                            item("Logs/org.example.foo", Kind::logs, Match::bundle, false)));
}

TEST_F(RelatedFileSearchTest, NamesThatAreNotOneComponentAreNotProbed) {
    // Each of these names, appended to a Library folder, would reach that
    // folder itself, the Library, or a folder below an entry.
    entry("Application Support/x/y");
    entry("Caches/Dot");
    entry("Caches/DotDot");
    entry("Caches/Slash");
    // Each pair is the application's name and the bundle's file name without .app. For "x/y" the
    // folder Application Support/x/y really exists, so its absence from the items shows that the
    // name was refused and not merely missed.
    for (const auto& [name, stem] : std::vector<std::pair<std::string, std::string>>{
             {".", "Dot"}, {"..", "DotDot"}, {"x/y", "Slash"}}) {
        SCOPED_TRACE(name);
        const std::string app = bundle(stem + ".app", appInfo(name, "org.example." + stem));
        // The other name, the bundle's file name, is still tried.
        EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app), item("Caches/" + stem, Kind::caches,
                                                                               Match::name)));
    }
}

TEST_F(RelatedFileSearchTest, TheObserverHearsOfEveryCandidateAndWhyItWasLeftOut) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    entry("Application Support/Elsewhere");
    makeSymlink(lib("Application Support/Elsewhere"), lib("Caches/org.example.foo"));
    makeFolders(lib("Containers"));
    ASSERT_EQ(::mkfifo(lib("Containers/org.example.foo").c_str(), 0600), 0);
    makeFolders(lib("Logs"));
    // The link points at the bundle and bears its file name. The verdict expected below is link,
    // so what the entry is gets decided before where it leads.
    makeSymlink(app, lib("Logs/Foo Tool"));
    entry("Logs/Foo");

    std::vector<std::pair<std::string, ProbeNote::Verdict>> heard;
    const auto review = scanner.scan(app, {}, {}, [&](const ProbeNote& note) {
        // Locations with nothing there are dropped, which leaves just the entries made above to
        // compare.
        if (note.verdict != ProbeNote::Verdict::notThere) heard.emplace_back(note.path, note.verdict);
    });
    using Verdict = ProbeNote::Verdict;
    // The order matters too: the identifier's locations come first, folder by folder, then those
    // of the names, with Foo before Foo Tool.
    EXPECT_THAT(heard, ElementsAre(std::pair{lib("Application Support/org.example.foo"), Verdict::found},
                                   std::pair{lib("Caches/org.example.foo"), Verdict::link},
                                   std::pair{lib("Containers/org.example.foo"), Verdict::wrongKind},
                                   std::pair{lib("Logs/Foo"), Verdict::found},
                                   std::pair{lib("Logs/Foo Tool"), Verdict::link}));
    // Two candidates were found, and the application itself, which the observer does not report,
    // makes three.
    EXPECT_EQ(review.items.size(), 3u);
}

}  // namespace
}  // namespace skarbo
