/*
 * Lists a folder in two ways: listFolder gives the visible entries with their properties, and
 * listNames gives bare names, hidden ones included. The fixture fills a fresh folder for each test
 * with names chosen to mislead, such as a file and a link that end like a package. The remaining
 * tests settle which failures mean that the folder is absent, and that an empty folder is a
 * success with no entries.
 */
#include "host/fs/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

// GoogleTest makes a new fixture object for each test, so each one starts with its own untouched
// folder.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "notes.txt", "x");
        writeFile(dir / ".hidden", "x");
        makeFolders(dir / ".HiddenFolder");
        makeFolders(dir / "Plain");
        // The extension is in capitals to show that packages are recognized whatever the case.
        makeFolders(dir / "Tool.APP/Contents");
        makeFolders(dir / "Letter.rtfd");
        makeFolders(dir / "Lib.framework");
        makeFolders(dir / "archive.tar");
        // A package has to be a folder: this file and the link below have the extension but must
        // not count as packages.
        writeFile(dir / "file.app", "not a folder");
        makeSymlink("Tool.APP", dir / "Link.app");
    }

    TempDir dir;
};

// Link.app leads to a package folder, yet it is expected as a link and neither as a folder nor as
// a package, because its target is not looked at.
TEST_F(Listing, SkipsHiddenEntriesAndReadsPropertiesWithoutFollowingLinks) {
    const auto listing = listFolder(dir.path());
    ASSERT_TRUE(listing);

    struct Expected {
        bool isFolder, isSymlink, isPackage;
    };
    const std::map<std::string, Expected> expected = {
        {"notes.txt", {false, false, false}},   {"Plain", {true, false, false}},
        {"Tool.APP", {true, false, true}},      {"Letter.rtfd", {true, false, true}},
        {"Lib.framework", {true, false, true}}, {"archive.tar", {true, false, false}},
        {"file.app", {false, false, false}},    {"Link.app", {false, true, false}},
    };
    // The count catches a missing entry, and the lookup in the loop catches one that should not be
    // there, such as a hidden name.
    ASSERT_EQ(listing->size(), expected.size());
    for (const FolderEntry& entry : *listing) {
        SCOPED_TRACE(entry.name);
        const auto it = expected.find(entry.name);
        ASSERT_NE(it, expected.end());
        EXPECT_EQ(entry.path, dir / entry.name);
        EXPECT_TRUE(entry.propertiesRead);
        EXPECT_EQ(entry.isFolder, it->second.isFolder);
        EXPECT_EQ(entry.isSymlink, it->second.isSymlink);
        EXPECT_EQ(entry.isPackage, it->second.isPackage);
    }
}

TEST_F(Listing, NamesIncludeHiddenEntries) {
    // The order of a listing is not fixed, so the names are sorted before comparing. Sorting is by
    // byte: the dot comes before capitals and capitals before small letters, hence ".HiddenFolder"
    // before ".hidden".
    auto names = listNames(dir.path());
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{".HiddenFolder", ".hidden", "Letter.rtfd", "Lib.framework",
                                                "Link.app", "Plain", "Tool.APP", "archive.tar", "file.app",
                                                "notes.txt"}));
}

// ENOENT counts as missing also when a parent is absent, but ENOTDIR does not. A caller may treat
// a missing folder as empty, which would be wrong where a file is in the way.
TEST_F(Listing, OnlyAnAbsentFolderIsReportedAsMissing) {
    const struct {
        std::string path;
        int error;
        bool missing;
    } cases[] = {
        {dir / "absent", ENOENT, true},
        {dir / "absent/deeper", ENOENT, true},
        // A file is in the way: something is there, and it is not a folder.
        {dir / "notes.txt", ENOTDIR, false},
        {dir / "notes.txt/below", ENOTDIR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto listing = listFolder(c.path);
        ASSERT_FALSE(listing);
        EXPECT_EQ(listing.error().systemError, c.error);
        EXPECT_EQ(listing.error().missing(), c.missing);
        EXPECT_EQ(listing.error().message, "Could not read the folder “" + c.path + "”: " + systemReason(c.error));
        // Both ways of listing must fail with the same errno, so a caller may use either to find
        // out why.
        const auto names = listNames(c.path);
        ASSERT_FALSE(names);
        EXPECT_EQ(names.error().systemError, c.error);
    }
}

TEST(FolderListingError, OnlyAbsenceCountsAsMissing) {
    // An unreadable folder is there: callers must not take it for an absent one.
    EXPECT_FALSE((Error{ErrorCode::system, EACCES, ""}).missing());
    // Both parts are needed: the code must be ErrorCode::system and the errno ENOENT.
    EXPECT_TRUE((Error{ErrorCode::system, ENOENT, ""}).missing());
    // Another kind of failure that happens to carry ENOENT is no listing's.
    EXPECT_FALSE((Error{ErrorCode::trashItemGone, ENOENT, ""}).missing());
}

// A folder's own "." and ".." are not reported by either call, so the result is empty and still a
// success.
TEST(ListingEmptyFolder, HasNoEntries) {
    TempDir dir;
    const auto listing = listFolder(dir.path());
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->empty());
    ASSERT_TRUE(listNames(dir.path()));
    EXPECT_TRUE(listNames(dir.path())->empty());
}

}  // namespace
