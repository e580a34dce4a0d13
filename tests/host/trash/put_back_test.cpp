/*
 * Moves a folder into a temporary home trash, disturbs the files or the record in one way, then
 * tries to put it back and checks both the outcome and what is left on disk. Trashed makes the
 * move and keeps what identifies the item; its item() is the record that the check, the put back
 * and the removal of a left-over information file work from. The tables give each case a fresh
 * Trashed, so no disturbance reaches the next. Seams run code next to the rename itself, to stage
 * changes that come after the checks.
 */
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

// Climbs from ".../Trash/files/NAME" to the trash folder and down again to
// ".../Trash/info/NAME.trashinfo". It works on the path alone, so it also answers for a file that
// is already gone.
std::string infoFileOf(const std::string& location) {
    const fs::path files = fs::path(location).parent_path();
    return (files.parent_path() / "info" / fs::path(location).filename()).string() + ".trashinfo";
}

// Asks with lstat, so a symbolic link counts as present even when its target is missing. A failure
// of any kind counts as absent.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// An item of a home folder moved to a home trash that the test owns.
struct Trashed {
    // The order matters: the inode is read while the item is still at its original path, and the
    // identity and birth time are read at the Trash location once the move is done. A failed move
    // is reported with EXPECT, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    Trashed() {
        settings.homeTrash = home + "/.local/share/Trash";
        settings.uid = ::getuid();
        // The item is a folder with one file inside, so a put back has to bring a whole tree, and
        // the inode kept below is the folder's.
        writeFile(original + "/cache.db", "cached bytes");
        inode = linkStatus(original)->inode;
        const auto moved = moveToTrash(original, settings);
        EXPECT_TRUE(moved) << failureText(moved);
        location = moved.value_or("");
        stamp = identityOf(*linkStatus(location));
        born = linkStatus(location)->bornNanoseconds;
    }

    // The item as the history records it after the move.
    TrashedItem item() const {
        // A birth time of 0 means that none is known and is recorded as absent. Recording the 0
        // itself would claim a time that a later check could compare.
        return {location, stamp, born != 0 ? std::optional<std::int64_t>(born) : std::nullopt, std::nullopt, original};
    }

    // Each path is built from the member before it, and members are initialised in the order they
    // are declared, so this order has to stay.
    TempDir root;
    std::string home = root / "home";
    std::string folder = home + "/Library/Caches";
    std::string original = folder + "/org.example.App";
    TrashSettings settings;
    std::uint64_t inode = 0;
    std::string location;
    FileIdentity stamp;
    std::int64_t born = 0;
};

TEST(PutBackTest, TheItemGoesBackWithItsInodeAndContentAndItsInformationFileGoes) {
    Trashed t;
    ASSERT_TRUE(exists(infoFileOf(t.location)));

    const auto outcome = putBackFromTrash(t.item(), t.settings);

    ASSERT_TRUE(outcome) << failureText(outcome);
    // Trouble with the information file is reported inside a successful outcome, so success alone
    // does not show that the file was dealt with.
    EXPECT_FALSE(outcome->infoFileError);
    // The same inode shows that the item was renamed back; a copy would have got a new one.
    EXPECT_EQ(linkStatus(t.original)->inode, t.inode);
    EXPECT_EQ(readFile(t.original + "/cache.db"), "cached bytes");
    EXPECT_FALSE(exists(t.location));
    EXPECT_FALSE(exists(infoFileOf(t.location)));
}

// Every refusal names what the user can act on, and leaves the Trash item,
// its information file and whatever is at the original location as they were.
TEST(PutBackTest, EachRefusalHasItsMessageAndChangesNothing) {
    // The expected message is a function because it quotes paths of the temporary folder, which
    // are known only once the case has its Trashed.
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
             // The recorded item is set aside and a new file takes its name, so the location still
             // exists but holds another object. A check of the path alone would let it through.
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
             // Both the item and its information file go, as when a Trash is emptied, so the
             // checks after the refusal expect both to be absent.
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
             // The link leads to the very folder the item came from, so following it would reach
             // the right place. The refusal is for the link itself.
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
             // A file now stands where Library was, so the parent cannot be reached at all. The
             // message has to name Library, the level that is wrong, and the code is folderNotReal
             // rather than folderMissing.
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
        // The state to compare with is taken after the disturbance, since that is what a refusal
        // has to leave alone.
        const bool inTrash = exists(t.location);
        const auto before = linkStatus(t.original);
        const auto names = namesIn(t.root.path());

        const auto outcome = putBackFromTrash(t.item(), t.settings);

        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, c.refusal);
        EXPECT_EQ(outcome.error().message, c.message(t));
        EXPECT_EQ(exists(t.location), inTrash);
        // The presence of the item also answers for its information file: in these cases the two
        // are either both there or both gone.
        EXPECT_EQ(exists(infoFileOf(t.location)), inTrash);
        EXPECT_EQ(linkStatus(t.original).ok(), before.ok());
        // Only the case with an occupied path has something here. The same inode afterwards shows
        // that the newer file was not replaced by another one of that name.
        if (before) {
            EXPECT_EQ(linkStatus(t.original)->inode, before->inode);
        }
        EXPECT_EQ(namesIn(t.root.path()), names);
        // This matters for the folder swapped for a link: the item must not have arrived in the
        // real folder by way of that link.
        EXPECT_FALSE(exists(t.root / "real-caches/org.example.App"));
    }
}

// What appears between the last check and the rename is never replaced, and
// a folder swapped for a link at that moment is not followed.
TEST(PutBackTest, ChangesRightBeforeTheRenameAreRefused) {
    Trashed t;
    {
        TrashPutBackSeams seams;
        // The path is free while the checks run and taken only by this callback, so the refusal
        // has to come from the rename step and not from an earlier look at the path.
        seams.beforeRename = [&] { writeFile(t.original, "arrived just now"); };
        const auto outcome = putBackFromTrash(t.item(), t.settings, seams);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, ErrorCode::occupied);
        EXPECT_EQ(readFile(t.original), "arrived just now");
        EXPECT_TRUE(exists(t.location));
        // Frees the original path again for the second half, which uses the same Trashed; the
        // first refusal left its item in the Trash.
        fs::remove(t.original);
    }
    {
        TrashPutBackSeams seams;
        // The real folder is moved aside and a link to an empty decoy takes its place. An item
        // moved through the link would land in the decoy, and one moved into the folder that was
        // checked would land in real-caches, so both must be empty afterwards.
        seams.beforeRename = [&] {
            fs::rename(t.folder, t.root / "real-caches");
            fs::create_directories(t.root / "decoy");
            makeSymlink(t.root / "decoy", t.folder);
        };
        const auto outcome = putBackFromTrash(t.item(), t.settings, seams);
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
    // The test needs two file systems. It is skipped unless /dev/shm exists, can be written to and
    // has another device number than the default temporary folder.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(here.path().c_str(), &tmp) != 0 || ::access("/dev/shm", W_OK) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no writable /dev/shm on another file system";
    ScopedEnv tmpdir("TMPDIR", "/dev/shm");
    // Made after TMPDIR was changed, so this folder lies in /dev/shm, while the one made first
    // stays on the default file system.
    TempDir otherVolume;
    // A trash whose item now lies on another file system than the folder it
    // came from, as after the item was carried to another disk's Trash.
    const std::string trash = otherVolume / (".Trash-" + std::to_string(::getuid()));
    const std::string location = trash + "/files/report.pdf";
    writeFile(location, "pdf");
    writeFile(trash + "/info/report.pdf.trashinfo", "[Trash Info]\nPath=x\n");
    // Sets the private mode on each level explicitly, whatever mode the folders got when the files
    // in them were written.
    for (const std::string& made : {trash, trash + "/files", trash + "/info"}) ::chmod(made.c_str(), 0700);
    const std::string folder = here / "Documents";
    makeFolders(folder);
    TrashSettings settings;
    settings.homeTrash = here / "home/.local/share/Trash";
    settings.uid = ::getuid();
    // Naming the other volume as the top folder makes its .Trash-UID a Trash folder of these
    // settings. The refusal is then about the disk and not about the location.
    settings.topFolder = otherVolume.path();

    const auto outcome = putBackFromTrash(
        {location, identityOf(*linkStatus(location)), linkStatus(location)->bornNanoseconds, std::nullopt,
         folder + "/report.pdf"},
        settings);

    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code, ErrorCode::otherDisk);
    EXPECT_EQ(outcome.error().message, "The item in the Trash is on another disk now than its folder “" + folder +
                                        "”; items are only ever moved back, never copied.");
    EXPECT_EQ(readFile(location), "pdf");
    EXPECT_TRUE(exists(trash + "/info/report.pdf.trashinfo"));
    // The folder on the first disk stays empty: no partial copy is left there either.
    EXPECT_TRUE(namesIn(folder).empty());
}

// An identity that may have outlived its object: a reused inode, a later
// move of the same object, a hand-edited location. Each is refused before
// anything moves or is removed.
TEST(PutBackTest, AnItemThatIsNotTheOneRecordedIsRefusedBeforeAnythingMoves) {
    // Unlike the table further up, this one also builds the record for each case, because here it
    // is often the record that is wrong and not the files.
    struct Case {
        const char* name;
        std::function<void(Trashed&)> arrange;
        std::function<TrashedItem(const Trashed&)> item;
        ErrorCode refusal;
        std::function<std::string(const Trashed&)> message;
    };
    const auto infoRefusal = [](const Trashed& t) {
        return "The Trash no longer records “" + t.original + "” for “" + t.location +
               "”: its information file is missing or tells of another move. Put it back from the Trash by hand if "
               "it is the right one.";
    };
    // Drops the birth time, so the record can no longer tell a reused inode by its age. The two
    // cases that use this are then decided by the information file.
    const auto withoutBirth = [](const Trashed& t) {
        TrashedItem item = t.item();
        item.born.reset();
        return item;
    };
    const std::vector<Case> cases = {
        {"a location in a folder named files that is no Trash",
         [](Trashed& t) {
             // This has the shape of a trash, with files and info side by side and an information
             // file that names the right original path. Only its place outside the Trash folders
             // gives it away.
             writeFile(t.root / "Reports/files/report.txt", "a report");
             writeFile(t.root / "Reports/info/report.txt.trashinfo", "[Trash Info]\nPath=" + t.original + "\n");
         },
         [](const Trashed& t) {
             const std::string elsewhere = t.root / "Reports/files/report.txt";
             // Identity and birth time are the real ones of the planted file, so neither of them
             // can be the cause of the refusal.
             return TrashedItem{elsewhere, identityOf(*linkStatus(elsewhere)), linkStatus(elsewhere)->bornNanoseconds,
                                std::nullopt, t.original};
         },
         ErrorCode::invalidLocation,
         [](const Trashed& t) {
             return "The recorded Trash location “" + (t.root / "Reports/files/report.txt") +
                    "” is not in a Trash folder.";
         }},
        {"another birth time: the inode was given to a new object", [](Trashed&) {},
         [](const Trashed& t) {
             TrashedItem item = t.item();
             // A difference of one nanosecond is enough, even though the location and the identity
             // still match.
             item.born = t.born + 1;
             return item;
         },
         ErrorCode::trashItemChanged,
         [](const Trashed& t) {
             return "The item in the Trash has changed: “" + t.location +
                    "” is another item now. Put it back from the Trash by hand if it is the right one.";
         }},
        {"no birth time recorded and no information file", [](Trashed& t) { fs::remove(infoFileOf(t.location)); },
         withoutBirth, ErrorCode::trashItemChanged, infoRefusal},
        {"no birth time recorded and an information file of another path",
         [](Trashed& t) { writeFile(infoFileOf(t.location), "[Trash Info]\nPath=/elsewhere\nDeletionDate=2020-01-01T00:00:00\n"); },
         withoutBirth, ErrorCode::trashItemChanged, infoRefusal},
        {"the information file of a later move of the same object", [](Trashed&) {},
         [](const Trashed& t) {
             TrashedItem item = t.item();
             // The item and its birth time match, but the information file was written by the move
             // just made and so bears another date than this record.
             item.deletionDate = "2001-01-01T00:00:00";
             return item;
         },
         ErrorCode::trashItemChanged, infoRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trashed t;
        c.arrange(t);
        const auto names = namesIn(t.root.path());
        const bool hadInfo = exists(infoFileOf(t.location));

        // The check alone, as a dry run makes it, refuses the same way.
        const auto checked = checkPutBack(c.item(t), t.settings);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().message, c.message(t));

        const auto outcome = putBackFromTrash(c.item(t), t.settings);

        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, c.refusal);
        EXPECT_EQ(outcome.error().message, c.message(t));
        // None of these cases takes the item out of the Trash, so after the refusal it must still
        // be there, and the original path must still be empty.
        EXPECT_TRUE(exists(t.location));
        EXPECT_EQ(exists(infoFileOf(t.location)), hadInfo);
        EXPECT_FALSE(exists(t.original));
        EXPECT_EQ(namesIn(t.root.path()), names);
        // Only the first case plants this folder. Its file and information file are no Trash entry
        // and must be left alone.
        if (exists(t.root / "Reports")) {
            EXPECT_EQ(readFile(t.root / "Reports/files/report.txt"), "a report");
            EXPECT_TRUE(exists(t.root / "Reports/info/report.txt.trashinfo"));
        }
    }
}

// An item swapped into the Trash location after the last check is moved in
// its place: that is reported, never as the item put back, and the
// information file stays.
TEST(PutBackTest, WhatArrivesMustBeWhatWasChecked) {
    Trashed t;
    TrashPutBackSeams seams;
    // This callback runs later than beforeRename, after the last check, so only a look at what
    // arrived can notice the swap.
    seams.atRename = [&] {
        fs::rename(t.location, t.root / "the real item");
        writeFile(t.location, "swapped in");
    };

    const auto outcome = putBackFromTrash(t.item(), t.settings, seams);

    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code, ErrorCode::trashItemChanged);
    EXPECT_EQ(outcome.error().message, "The item in the Trash was replaced just as it was put back: what is now at “" +
                                           t.original + "” is another item, moved from “" + t.location +
                                           "”. Check it, and move it back to the Trash by hand if it is not yours.");
    EXPECT_TRUE(exists(infoFileOf(t.location)));
    // The wrong item stays where it landed. It is not moved back, and the message tells the user
    // where it is and where it came from.
    EXPECT_EQ(readFile(t.original), "swapped in");
}

// A put back stopped between its rename and the removal of the information
// file leaves a Trash entry for an item that is back; only that one goes.
TEST(PutBackTest, ALeftOverInformationFileGoesOnlyWhenTheItemIsBackInPlace) {
    struct Case {
        const char* name;
        std::function<void(Trashed&)> arrange;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"the item renamed back", [](Trashed& t) { fs::rename(t.location, t.original); }, true},
        {"the item still in the Trash", [](Trashed&) {}, false},
        {"another object at the original location",
         [](Trashed& t) {
             // Something does exist at the original path, but with another identity than the
             // recorded one. A check that the path merely exists would remove the file wrongly.
             fs::rename(t.location, t.root / "kept aside");
             writeFile(t.original, "a new file");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trashed t;
        c.arrange(t);
        // The result tells whether a file was removed, so it has to agree with the state on disk
        // that the next line looks at.
        EXPECT_EQ(removeLeftOverTrashInfo(t.item(), t.settings), c.removed);
        EXPECT_EQ(exists(infoFileOf(t.location)), !c.removed);
    }
}

}  // namespace
