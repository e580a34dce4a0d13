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

class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "notes.txt", "x");
        writeFile(dir / ".hidden", "x");
        makeFolders(dir / ".HiddenFolder");
        makeFolders(dir / "Plain");
        makeFolders(dir / "Tool.APP/Contents");
        makeFolders(dir / "Letter.rtfd");
        makeFolders(dir / "Lib.framework");
        makeFolders(dir / "archive.tar");
        writeFile(dir / "file.app", "not a folder");
        makeSymlink("Tool.APP", dir / "Link.app");
    }

    TempDir dir;
};

TEST_F(Listing, SkipsHiddenEntriesAndReadsPropertiesWithoutFollowingLinks) {
    const FolderListing listing = listFolder(dir.path());
    ASSERT_TRUE(listing.ok());

    struct Expected {
        bool isFolder, isSymlink, isPackage;
    };
    const std::map<std::string, Expected> expected = {
        {"notes.txt", {false, false, false}},   {"Plain", {true, false, false}},
        {"Tool.APP", {true, false, true}},      {"Letter.rtfd", {true, false, true}},
        {"Lib.framework", {true, false, true}}, {"archive.tar", {true, false, false}},
        {"file.app", {false, false, false}},    {"Link.app", {false, true, false}},
    };
    ASSERT_EQ(listing.entries.size(), expected.size());
    for (const FolderEntry& entry : listing.entries) {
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
    auto names = listNames(dir.path());
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{".HiddenFolder", ".hidden", "Letter.rtfd", "Lib.framework",
                                                "Link.app", "Plain", "Tool.APP", "archive.tar", "file.app",
                                                "notes.txt"}));
}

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
        const FolderListing listing = listFolder(c.path);
        EXPECT_FALSE(listing.ok());
        EXPECT_EQ(listing.error, c.error);
        EXPECT_EQ(listing.missing(), c.missing);
        EXPECT_TRUE(listing.entries.empty());
        EXPECT_FALSE(listNames(c.path));
    }
}

TEST(FolderListingError, OnlyAbsenceCountsAsMissing) {
    // An unreadable folder is there: callers must not take it for an absent one.
    FolderListing unreadable;
    unreadable.error = EACCES;
    EXPECT_FALSE(unreadable.missing());
    EXPECT_FALSE(FolderListing().missing());
}

TEST(ListingEmptyFolder, HasNoEntries) {
    TempDir dir;
    const FolderListing listing = listFolder(dir.path());
    EXPECT_TRUE(listing.ok());
    EXPECT_TRUE(listing.entries.empty());
    ASSERT_TRUE(listNames(dir.path()));
    EXPECT_TRUE(listNames(dir.path())->empty());
}

}  // namespace
