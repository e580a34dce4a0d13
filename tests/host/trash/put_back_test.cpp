#include "host/trash/put_back.h"

#include "host/trash/trash_move.h"

#include "support/fixtures.h"
#include "support/result_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

std::string infoFileOf(const std::string& location) {
    const fs::path files = fs::path(location).parent_path();
    return (files.parent_path() / "info" / fs::path(location).filename()).string() + ".trashinfo";
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// An item of a home folder moved to a home trash that the test owns.
struct Trashed {
    Trashed() {
        settings.homeTrash = home + "/.local/share/Trash";
        settings.uid = ::getuid();
        writeFile(original + "/cache.db", "cached bytes");
        inode = linkStatus(original)->inode;
        const auto moved = moveToTrash(original, settings);
        EXPECT_TRUE(moved) << failureText(moved);
        location = moved.value_or("");
        stamp = identityOf(*linkStatus(location));
    }

    TempDir root;
    std::string home = root / "home";
    std::string folder = home + "/Library/Caches";
    std::string original = folder + "/org.example.App";
    TrashSettings settings;
    std::uint64_t inode = 0;
    std::string location;
    FileIdentity stamp;
};

TEST(PutBackTest, TheItemGoesBackWithItsInodeAndContentAndItsInformationFileGoes) {
    Trashed t;
    ASSERT_TRUE(exists(infoFileOf(t.location)));

    const auto outcome = putBackFromTrash(t.location, t.stamp, t.original);

    ASSERT_TRUE(outcome) << failureText(outcome);
    EXPECT_FALSE(outcome->infoFileError);
    EXPECT_EQ(linkStatus(t.original)->inode, t.inode);
    EXPECT_EQ(readFile(t.original + "/cache.db"), "cached bytes");
    EXPECT_FALSE(exists(t.location));
    EXPECT_FALSE(exists(infoFileOf(t.location)));
}

// Every refusal names what the user can act on, and leaves the Trash item,
// its information file and whatever is at the original location as they were.
TEST(PutBackTest, EachRefusalHasItsMessageAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(Trashed&)> arrange;
        ErrorCode refusal;
        std::function<std::string(const Trashed&)> message;
    };
    const std::vector<Case> cases = {
        {"original path occupied", [](Trashed& t) { writeFile(t.original, "a newer file"); },
         ErrorCode::occupied,
         [](const Trashed& t) {
             return "Something else is now at “" + t.original + "”. Move it away first; Skarbo never replaces anything.";
         }},
        {"trash item replaced",
         [](Trashed& t) {
             fs::rename(t.location, t.root / "elsewhere");
             writeFile(t.location, "another file of the same name");
         },
         ErrorCode::trashItemChanged,
         [](const Trashed& t) {
             return "The item in the Trash has changed: “" + t.location +
                    "” is another item now. Put it back from the Trash by hand if it is the right one.";
         }},
        {"trash emptied",
         [](Trashed& t) {
             fs::remove_all(t.location);
             fs::remove(infoFileOf(t.location));
         },
         ErrorCode::trashItemGone,
         [](const Trashed&) {
             return std::string("The item is no longer in the Trash: the Trash was emptied, or the item was moved "
                                "out of it.");
         }},
        {"parent folder removed", [](Trashed& t) { fs::remove_all(t.folder); }, ErrorCode::folderMissing,
         [](const Trashed& t) {
             return "The folder “" + t.folder + "” no longer exists. Skarbo never creates it again; make it yourself, "
                    "or move the item out of the Trash by hand.";
         }},
        {"parent folder swapped for a link",
         [](Trashed& t) {
             fs::rename(t.folder, t.root / "real-caches");
             makeSymlink(t.root / "real-caches", t.folder);
         },
         ErrorCode::folderNotReal,
         [](const Trashed& t) {
             return "The folder “" + t.folder +
                    "” is now a symbolic link. Skarbo puts items back only into the real folders they came from.";
         }},
        {"a folder above the parent is a file now",
         [](Trashed& t) {
             fs::remove_all(t.home + "/Library");
             writeFile(t.home + "/Library", "not a folder");
         },
         ErrorCode::folderNotReal,
         [](const Trashed& t) {
             return "The folder “" + t.home +
                    "/Library” is no longer a folder. Skarbo puts items back only into the real folders they came "
                    "from.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trashed t;
        c.arrange(t);
        const bool inTrash = exists(t.location);
        const auto before = linkStatus(t.original);
        const auto names = namesIn(t.root.path());

        const auto outcome = putBackFromTrash(t.location, t.stamp, t.original);

        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, c.refusal);
        EXPECT_EQ(outcome.error().message, c.message(t));
        EXPECT_EQ(exists(t.location), inTrash);
        EXPECT_EQ(exists(infoFileOf(t.location)), inTrash);
        EXPECT_EQ(linkStatus(t.original).ok(), before.ok());
        if (before) {
            EXPECT_EQ(linkStatus(t.original)->inode, before->inode);
        }
        EXPECT_EQ(namesIn(t.root.path()), names);
        EXPECT_FALSE(exists(t.root / "real-caches/org.example.App"));
    }
}

// What appears between the last check and the rename is never replaced, and
// a folder swapped for a link at that moment is not followed.
TEST(PutBackTest, ChangesRightBeforeTheRenameAreRefused) {
    Trashed t;
    {
        TrashPutBackSeams seams;
        seams.beforeRename = [&] { writeFile(t.original, "arrived just now"); };
        const auto outcome = putBackFromTrash(t.location, t.stamp, t.original, seams);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, ErrorCode::occupied);
        EXPECT_EQ(readFile(t.original), "arrived just now");
        EXPECT_TRUE(exists(t.location));
        fs::remove(t.original);
    }
    {
        TrashPutBackSeams seams;
        seams.beforeRename = [&] {
            fs::rename(t.folder, t.root / "real-caches");
            fs::create_directories(t.root / "decoy");
            makeSymlink(t.root / "decoy", t.folder);
        };
        const auto outcome = putBackFromTrash(t.location, t.stamp, t.original, seams);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, ErrorCode::folderNotReal);
        EXPECT_TRUE(exists(t.location));
        EXPECT_TRUE(namesIn(t.root / "decoy").empty());
        EXPECT_TRUE(namesIn(t.root / "real-caches").empty());
    }
}

TEST(PutBackOtherDiskTest, AnItemOnAnotherFileSystemThanItsFolderIsRefusedAndStays) {
    TempDir here;
    struct stat shm {}, tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(here.path().c_str(), &tmp) != 0 || ::access("/dev/shm", W_OK) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no writable /dev/shm on another file system";
    ScopedEnv tmpdir("TMPDIR", "/dev/shm");
    TempDir otherVolume;
    // A trash whose item now lies on another file system than the folder it
    // came from, as after the item was carried to another disk's Trash.
    const std::string location = otherVolume / ".Trash-0/files/report.pdf";
    writeFile(location, "pdf");
    writeFile(otherVolume / ".Trash-0/info/report.pdf.trashinfo", "[Trash Info]\nPath=x\n");
    const std::string folder = here / "Documents";
    makeFolders(folder);

    const auto outcome = putBackFromTrash(location, identityOf(*linkStatus(location)), folder + "/report.pdf");

    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code, ErrorCode::otherDisk);
    EXPECT_EQ(outcome.error().message, "The item in the Trash is on another disk now than its folder “" + folder +
                                        "”; items are only ever moved back, never copied.");
    EXPECT_EQ(readFile(location), "pdf");
    EXPECT_TRUE(exists(otherVolume / ".Trash-0/info/report.pdf.trashinfo"));
    EXPECT_TRUE(namesIn(folder).empty());
}

}  // namespace
