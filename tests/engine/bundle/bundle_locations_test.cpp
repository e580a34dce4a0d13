// The location table of a bundle: which entry of the Library each row
// finds, built from what, and in what order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scan_fixture.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::appInfo;
using testing::makeFolders;
using testing::makeSymlink;
using testing::Row;

// Each test puts a bundle and hand-made entries into a temporary home, scans the bundle and
// compares the whole item list with one built by the fixture. The application item comes first,
// then what the identifier finds, then what the names find. The table kRows drives both the test
// of one row at a time and the test of all rows together. Since appItem() and item() stamp what is
// on disk, they have to run after the entries are made. Some tests rely on names that differ only
// in letter case or Unicode form, so they need a volume that keeps such names apart.
constexpr const char* kIdOther = "org.example.creme";

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// TEST_F takes the suite name from the class, so deriving from ScanTest gives these tests a suite
// of their own.
class BundleLocationsTest : public testing::ScanTest {};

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

// GoogleTest builds a new fixture for each parameter, so every row is scanned in a fresh home and
// no entry of another row can be found by mistake.
class BundleLocationRowTest : public BundleLocationsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(BundleLocationRowTest, FindsTheEntryOfItsRow) {
    const Row& row = GetParam();
    const std::string app = bundle();
    entry(row.relative, row.folder);
    const auto review = scanner.scan(app);
    EXPECT_EQ(review.app, scanner.application(app));
    // ElementsAre also fixes the length of the list: an entry found by two rows, or an extra item,
    // fails the test. The folder flag must be the one given to entry(), as it sets the expected
    // size: 123 bytes for a folder, 45 for a file.
    EXPECT_THAT(review.items, ElementsAre(appItem(app), item(row.relative, row.kind, row.match, row.folder)));
}

INSTANTIATE_TEST_SUITE_P(Rows, BundleLocationRowTest, ::testing::ValuesIn(kRows), [](const auto& param) {
    std::string name = std::string("row_") + param.param.label;
    // GoogleTest accepts only letters, digits and underscores in a parameter name, and no name
    // twice. "14 file name" becomes "row_14_file_name", which stays distinct from "row_14_name".
    for (auto& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST_F(BundleLocationsTest, AllRowsAtOnceComeInProductionOrder) {
    const std::string app = bundle();
    // Created back to front, so no creation order can pass for production order.
    for (auto it = std::rbegin(kRows); it != std::rend(kRows); ++it) entry(it->relative, it->folder);
    // Built only after the loop above has made every entry, because item() reads the stamp of a
    // file that must already exist.
    std::vector<ReviewItem> expected = {appItem(app)};
    for (const auto& row : kRows) expected.push_back(item(row.relative, row.kind, row.match, row.folder));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

TEST_F(BundleLocationsTest, OnlyTheApplicationWhenNothingIsThere) {
    const std::string app = bundle();
    // The searched folders exist but are empty, so this covers an empty ByHost listing as well as
    // exact paths that lead nowhere.
    makeFolders(lib("Application Support"));
    makeFolders(lib("Preferences/ByHost"));
    EXPECT_THAT(scanner.scan(app).items, ElementsAre(appItem(app)));
}

TEST_F(BundleLocationsTest, ByHostNeedsTheIdentifierAUuidAndPlist) {
    const std::string app = bundle();
    const std::string byHost = "Preferences/ByHost/";
    // Kept in byte order, which is the order expected of the scan: "00" before "01", digits before
    // "A", and "A" before "a". The last two names differ only in letter case and must both be
    // found.
    const std::vector<std::string> found = {
        "org.example.foo.00000000-0000-0000-0000-000000000000.plist",
        "org.example.foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist",
        "org.example.foo.Abcdef01-2345-6789-ABCD-ef0123456789.plist",
        "org.example.foo.abcdef01-2345-6789-abcd-ef0123456789.plist",
    };
    for (auto it = found.rbegin(); it != found.rend(); ++it) entry(byHost + *it, false);
    // Nearly every name breaks the pattern in one place: no UUID, a longer or shorter identifier,
    // other letter case, missing hyphens, a "G" that is no hex digit, a last group of 11 digits
    // instead of 12, braces, or something after ".plist".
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

    // Were the link accepted, it would stand third among the found names, between "0123ABCD" and
    // "Abcdef01", and the lists would differ.
    std::vector<ReviewItem> expected = {appItem(app)};
    for (const auto& name : found) expected.push_back(item(byHost + name, Kind::preferences, Match::bundle, false));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

TEST_F(BundleLocationsTest, WithoutAnIdentifierOnlyNameRowsAreProbed) {
    // The underscore keeps this from counting as a bundle identifier. The entries below spell it
    // exactly, so a scan that used it anyway would list them.
    const std::string app = bundle("Foo Tool.app", appInfo("Foo", "org.example_foo"));
    for (const char* relative : {"Application Support/org.example_foo", "Caches/org.example_foo",
                                 "Preferences/org.example_foo.plist"})
        entry(relative);
    entry("Preferences/ByHost/org.example_foo.0123ABCD-4567-89AB-CDEF-0123456789AB.plist", false);
    entry("Application Support/Foo");
    entry("Logs/Foo Tool", false);
    // One item comes from the name "Foo" and one from the file name "Foo Tool", which shows that
    // both names are still searched without an identifier.
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Application Support/Foo", Kind::support, Match::name),
                            item("Logs/Foo Tool", Kind::logs, Match::name, false)));
}

TEST_F(BundleLocationsTest, NamesMustMatchWholeEntriesExactly) {
    const std::string app = bundle();
    // Near misses of the rows: something added before or after the name, other letter case, the
    // suffix of another folder or none, and the right name one folder too deep.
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

// A name is the same in either Unicode form: "Crème" composed (one code
// point for "è") or decomposed ("e" and a combining grave accent), however
// the bundle spells it and however the file system stores the entry.
TEST_F(BundleLocationsTest, NamesAreFoundInEitherUnicodeForm) {
    // In UTF-8 the "è" is C3 A8 here and 65 CC 80 in the decomposed string, so a plain byte
    // comparison never takes one for the other.
    const std::string composed = "Cr\u00e8me";
    const std::string decomposed = "Cre\u0300me";
    struct Case {
        const char* label;
        std::string bundleName;                // the bundle's name and file name
        std::vector<std::string> entryNames;   // in Application Support, and the first in Caches
    };
    const std::vector<Case> cases = {
        {"a composed name, entries stored decomposed", composed, {decomposed}},
        {"a decomposed name, entries stored composed", decomposed, {composed}},
        {"both forms stored: both are found", composed, {composed, decomposed}},
        // The Kelvin sign composes to the letter K: an ASCII name with a K
        // still has another spelling, and its folder is searched for it.
        {"a name with a K, the entry spelled with the Kelvin sign", "Kite", {"\u212Aite"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No entry carries kIdOther, so every leftover must be found by name. The bundle's name
        // and file name are equal here, yet each entry is expected only once.
        const std::string app = bundle(c.bundleName + ".app", appInfo(c.bundleName, kIdOther));
        for (const auto& name : c.entryNames) entry("Application Support/" + name);
        entry("Caches/" + c.entryNames.front(), false);

        // Listed in the order the search finds them: each folder's entries in
        // byte order, the composed "è" (C3 A8) after the decomposed "e".
        std::vector<std::string> support = c.entryNames;
        // std::string compares chars as unsigned bytes, so 65 sorts before C3 even where char is
        // signed. In the third case this turns {composed, decomposed} around.
        std::sort(support.begin(), support.end());
        std::vector<ReviewItem> expected = {appItem(app)};
        for (const auto& name : support)
            expected.push_back(item("Application Support/" + name, Kind::support, Match::name));
        // Caches follows all of Application Support: folders keep the order of the table, and byte
        // order counts only within one folder.
        expected.push_back(item("Caches/" + c.entryNames.front(), Kind::caches, Match::name, false));
        EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));

        // All cases share one home. Left in place, the decomposed entry of the first case would
        // also be found in the second, which expects only the composed one.
        std::filesystem::remove_all(home.library());
        // The first and third cases build their bundle at the same path, so each has to start
        // without the previous one.
        std::filesystem::remove_all(app);
    }
}

}  // namespace
}  // namespace skarbo
