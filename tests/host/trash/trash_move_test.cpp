/*
 * Moves real files in temporary folders to a trash and reads back what was written there: the
 * entry in files, its information file and the text of refusals. HomeTrashTest gives each test an
 * empty home whose trash is created by the first move. Helpers read the information files without
 * the library, so its output is judged from outside. Further tests cover batches, volumes on
 * another file system, the trash-cli tools and pinned moves, which announce the name of their
 * information file before writing it.
 */
#include "host/trash/trash_move.h"

#include "host/fs/paths.h"
#include "host/trash/trash_folders.h"
#include "host/trash/trash_info.h"

#include "support/fixtures.h"
#include "support/result_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

struct TrashInfo {
    std::string rawPath;  // the Path= value as written
    std::string path;     // percent-decoded
    std::string deletionDate;
};

// Decodes without the library's own function, so an encoder and a decoder that were wrong in the
// same way would still be noticed. In this namespace the name also hides any function of the same
// name from the namespaces used above.
std::string percentDecoded(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%" near the end is kept as it is. In "%20"
        // the last index is 2 and the size 3, which passes and gives a space. The casts are needed
        // because isxdigit is undefined for negative values.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop itself steps over the "%".
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Reads the information file that belongs to `location` (".../files/NAME"),
// checking the layout the freedesktop.org Trash format requires.
TrashInfo readInfoFor(const std::string& location) {
    const fs::path files = fs::path(location).parent_path();
    EXPECT_EQ(files.filename(), "files");
    // The extension is added to the whole name, so "cache.db" belongs to "cache.db.trashinfo".
    const std::string infoPath = (files.parent_path() / "info" / fs::path(location).filename()).string() + ".trashinfo";
    std::istringstream in(readFile(infoPath));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Trash Info]") << infoPath;
    TrashInfo info;
    while (std::getline(in, line)) {
        // A search that may only match at position 0 is a test for a prefix. The values start
        // after the 5 characters of "Path=" and the 13 of "DeletionDate="; a key that is missing
        // leaves its field empty.
        if (line.rfind("Path=", 0) == 0) info.rawPath = line.substr(5);
        if (line.rfind("DeletionDate=", 0) == 0) info.deletionDate = line.substr(13);
    }
    info.path = percentDecoded(info.rawPath);
    return info;
}

// A folder that does not exist counts as empty, so a caller can ask for "nothing left there"
// whether or not the trash was ever made. Entries deeper down are not counted.
std::size_t entryCount(const std::string& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Includes the setuid, setgid and sticky bits, so a comparison with 0700 also shows that none of
// these is set.
unsigned modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Looks only at the shape of each letter, which is what a name cut in the middle of one breaks: a
// lead byte that gives the length, then that many bytes less one of the form 10xxxxxx.
bool isValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so it
        // starts two bytes. A continuation byte such as 0xA9 fits no pattern and gives 0, which
        // ends the check as invalid.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The second condition catches a letter whose last bytes were cut off at the end of the
        // text.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A home folder whose trash does not exist yet, not even ~/.local.
class HomeTrashTest : public ::testing::Test {
protected:
    // Only the home folder is made. The trash path is set but left for the first move to create,
    // which some tests check.
    HomeTrashTest() {
        makeFolders(home);
        settings.homeTrash = home + "/.local/share/Trash";
        settings.uid = ::getuid();
    }

    // Creates the trash by moving a throw-away file into it.
    void trashSomething() {
        // Leaves one entry named scratch in both files and info, which tests that count entries
        // afterwards have to include.
        writeFile(home + "/scratch", "x");
        ASSERT_TRUE(moveToTrash(home + "/scratch", settings));
    }

    TempDir root;
    // Built from root, so it has to stay below it; the constructor then fills in the settings from
    // this path.
    std::string home = root / "home";
    TrashSettings settings;
};

TEST_F(HomeTrashTest, MovesFileAndFolderIntoAFreshTrashWithTheirInformation) {
    const std::string file = home + "/Library/Caches/org.example.App/cache.db";
    const std::string folder = home + "/Library/Application Support/Example";
    writeFile(file, "cached bytes");
    writeFile(folder + "/settings.json", "{}");

    // Taken before and after both moves, so the recorded dates can be held between two known
    // times.
    const std::time_t before = std::time(nullptr);
    const auto fileOutcome = moveToTrash(file, settings);
    const auto folderOutcome = moveToTrash(folder, settings);
    const std::time_t after = std::time(nullptr);

    ASSERT_TRUE(fileOutcome) << failureText(fileOutcome);
    ASSERT_TRUE(folderOutcome) << failureText(folderOutcome);
    // The result is the new path in files, under the item's own last name; the folders above it
    // are recorded only in the information file.
    EXPECT_EQ(fileOutcome.value(), settings.homeTrash + "/files/cache.db");
    EXPECT_EQ(folderOutcome.value(), settings.homeTrash + "/files/Example");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(readFile(fileOutcome.value()), "cached bytes");
    EXPECT_EQ(readFile(folderOutcome.value() + "/settings.json"), "{}");

    // The trash, and the data folders above it that did not exist, are the user's alone.
    for (const std::string& path : {home + "/.local", home + "/.local/share", settings.homeTrash,
                                   settings.homeTrash + "/files", settings.homeTrash + "/info"})
        EXPECT_EQ(modeOf(path), 0700u) << path;

    for (const auto& [outcome, original] : {std::pair{fileOutcome, file}, std::pair{folderOutcome, folder}}) {
        const TrashInfo info = readInfoFor(outcome.value());
        EXPECT_EQ(info.path, original);
        // Local time, to the second, without a zone.
        std::tm parsed{};
        // strptime returns the first character it did not use. That must be the end of the text,
        // so a zone or fractions of a second after the time would fail here.
        const char* end = ::strptime(info.deletionDate.c_str(), "%Y-%m-%dT%H:%M:%S", &parsed);
        ASSERT_NE(end, nullptr) << info.deletionDate;
        EXPECT_EQ(*end, '\0') << info.deletionDate;
        // Lets mktime work out whether summer time applies. With the 0 from the initialiser, a
        // summer date would come out an hour off.
        parsed.tm_isdst = -1;
        const std::time_t written = std::mktime(&parsed);
        // The date has whole seconds only, so a second of room is left on both sides.
        EXPECT_GE(written, before - 1);
        EXPECT_LE(written, after + 1);
    }
}

TEST_F(HomeTrashTest, ItemsOfTheSameNameGetNumberedNamesThatKeepTheExtension) {
    struct Case {
        std::string name;
        std::vector<std::string> trashedAs;
        // Then two more of that name moved together in one batch.
        std::vector<std::string> batchAs;
    };
    // The number goes before the last extension, so "archive.tar.gz" becomes "archive.tar 2.gz".
    // The dot that starts ".profile" begins no extension, so there the number goes at the end. A
    // batch goes on counting from what is already in the trash.
    const std::vector<Case> cases = {
        {"org.example.App.plist",
         {"org.example.App.plist", "org.example.App 2.plist", "org.example.App 3.plist"},
         {"org.example.App 4.plist", "org.example.App 5.plist"}},
        {"Cache", {"Cache", "Cache 2"}, {"Cache 3", "Cache 4"}},
        {".profile", {".profile", ".profile 2"}, {".profile 3", ".profile 4"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar 2.gz"}, {"archive.tar 3.gz", "archive.tar 4.gz"}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.trashedAs.size(); ++i) {
            // Each copy gets a folder of its own, since one folder cannot hold two items of the
            // same name. The number in the content tells later which copy arrived where.
            const std::string original = home + "/copy" + std::to_string(i) + "/" + c.name;
            writeFile(original, c.name + std::to_string(i));
            const auto outcome = moveToTrash(original, settings);
            ASSERT_TRUE(outcome) << failureText(outcome);
            EXPECT_EQ(outcome.value(), settings.homeTrash + "/files/" + c.trashedAs[i]);
            EXPECT_EQ(readFile(outcome.value()), c.name + std::to_string(i));
            EXPECT_EQ(readInfoFor(outcome.value()).path, original);
        }

        // Names picked for a batch before any of its items moved: each
        // item its own, and its information file naming it.
        TrashRun run(settings);
        // The batch works in phases: all items are added, then all information files reserved,
        // then all items renamed, with a flush after each of the last two phases.
        TrashMoveBatch batch(run);
        std::vector<std::string> originals;
        for (std::size_t i = 0; i < c.batchAs.size(); ++i) {
            originals.push_back(home + "/batch" + std::to_string(i) + "/" + c.name);
            writeFile(originals[i], "batch " + std::to_string(i));
            // The index that add returns stands for the item in all later calls.
            EXPECT_EQ(batch.add(originals[i]), i);
            // The name is fixed as soon as the item is added, before any file of that name exists.
            // The second item must therefore avoid names promised within the batch: after "Cache
            // 3" it gets "Cache 4", although neither is on disk yet.
            EXPECT_EQ(batch.infoPath(i), settings.homeTrash + "/info/" + c.batchAs[i] + ".trashinfo");
        }
        for (std::size_t i = 0; i < originals.size(); ++i) {
            // The identity is captured right here and handed over, so the batch knows which object
            // is meant and not just its path.
            const auto reserved = batch.reserve(i, FileIdentity::capture(originals[i]).value());
            ASSERT_TRUE(reserved) << failureText(reserved);
        }
        // Called once for the batch, after the last reservation and before the first rename.
        batch.flushReserved();
        for (std::size_t i = 0; i < originals.size(); ++i) {
            const auto moved = batch.rename(i);
            ASSERT_TRUE(moved) << failureText(moved);
            EXPECT_EQ(moved.value().location, settings.homeTrash + "/files/" + c.batchAs[i]);
            EXPECT_EQ(readFile(moved.value().location), "batch " + std::to_string(i));
            const TrashInfo info = readInfoFor(moved.value().location);
            EXPECT_EQ(info.path, originals[i]);
            // The caller gets the very text that was written. A put back refuses a record whose
            // date differs from the information file, so the two must agree.
            EXPECT_EQ(moved.value().deletionDate, info.deletionDate);
        }
        batch.flushRenames();
    }
}

TEST_F(HomeTrashTest, ANameTakenInFilesWithoutInformationIsNotOverwritten) {
    // Creates the trash folders, so that an entry can be planted in them before the move under
    // test.
    trashSomething();
    // Left behind by some other program: an entry in files/ with no information file.
    writeFile(settings.homeTrash + "/files/notes.txt", "someone else's");
    writeFile(home + "/notes.txt", "mine");

    const auto outcome = moveToTrash(home + "/notes.txt", settings);

    ASSERT_TRUE(outcome) << failureText(outcome);
    EXPECT_EQ(outcome.value(), settings.homeTrash + "/files/notes 2.txt");
    EXPECT_EQ(readFile(settings.homeTrash + "/files/notes.txt"), "someone else's");
    // The number 1 name is given up completely. An information file left under it would claim that
    // the other program's entry came from this home.
    EXPECT_FALSE(fs::exists(settings.homeTrash + "/info/notes.txt.trashinfo"));
}

TEST_F(HomeTrashTest, PathIsPercentEncodedAndDecodesToTheOriginal) {
    const std::string original = home + "/My Docs/Café 100% #1?.txt";
    writeFile(original, "x");

    const auto outcome = moveToTrash(original, settings);

    ASSERT_TRUE(outcome) << failureText(outcome);
    const TrashInfo info = readInfoFor(outcome.value());
    // Only the end of the path is compared, because the temporary folder in front of it differs
    // from run to run.
    const std::string encodedTail = "/home/My%20Docs/Caf%C3%A9%20100%25%20%231%3F.txt";
    // Checked first because the subtraction below would wrap around if the recorded path were
    // shorter than the expected end.
    ASSERT_GT(info.rawPath.size(), encodedTail.size());
    EXPECT_EQ(info.rawPath.substr(info.rawPath.size() - encodedTail.size()), encodedTail);
    EXPECT_EQ(info.path, original);
}

TEST_F(HomeTrashTest, ASymbolicLinkIsMovedAsALink) {
    writeFile(home + "/target.txt", "kept");
    makeSymlink(home + "/target.txt", home + "/link");
    // Nothing exists at this target, so a move that followed the link would have nothing to move.
    makeSymlink(home + "/nowhere", home + "/dangling");

    for (const std::string name : {"link", "dangling"}) {
        // Read before the move, since afterwards the link is no longer at this path.
        const std::string target = fs::read_symlink(home + "/" + name).string();
        const auto outcome = moveToTrash(home + "/" + name, settings);
        ASSERT_TRUE(outcome) << failureText(outcome);
        EXPECT_TRUE(fs::is_symlink(outcome.value())) << name;
        EXPECT_EQ(fs::read_symlink(outcome.value()).string(), target);
        // Asks for a link and not for existence, because a dangling link counts as missing for
        // fs::exists even while it is still there.
        EXPECT_FALSE(fs::is_symlink(home + "/" + name));
    }
    EXPECT_EQ(readFile(home + "/target.txt"), "kept");
}

// A file name may have 255 bytes and ".trashinfo" takes 10 of them, so 245 are left for the name
// in the trash.
TEST_F(HomeTrashTest, LongNamesAreShortenedToLeaveRoomForTheInformationFile) {
    const std::vector<std::string> names = {
        std::string(251, 'a') + ".txt",  // 255 bytes, the longest name there is
        [] {
            std::string accents;
            // Letters of two bytes make a plain cut show: 245 is odd, so cutting there would split
            // an "é", and at most 122 whole letters, 244 bytes, fit.
            for (int i = 0; i < 127; ++i) accents += "é";  // 254 bytes of two-byte letters
            return accents;
        }(),
    };
    for (const auto& name : names) {
        std::vector<std::string> trashed;
        // The second copy is shortened to the same name as the first, so it needs a number, and
        // that has to fit within the limit as well.
        for (int copy = 0; copy < 2; ++copy) {
            const std::string original = home + "/long" + std::to_string(copy) + "/" + name;
            writeFile(original, "x");
            const auto outcome = moveToTrash(original, settings);
            ASSERT_TRUE(outcome) << failureText(outcome);
            const std::string trashedName = fs::path(outcome.value()).filename().string();
            EXPECT_LE(trashedName.size() + std::string(".trashinfo").size(), 255u);
            EXPECT_TRUE(isValidUtf8(trashedName)) << trashedName;
            // Only the name in the trash is shortened; the information file still gives the full
            // original path.
            EXPECT_EQ(readInfoFor(outcome.value()).path, original);
            trashed.push_back(trashedName);
        }
        EXPECT_NE(trashed[0], trashed[1]);
        // The extension must survive the shortening, with the number in front of it.
        if (name.ends_with(".txt")) {
            EXPECT_TRUE(trashed[0].ends_with(".txt")) << trashed[0];
            EXPECT_TRUE(trashed[1].ends_with(" 2.txt")) << trashed[1];
        }
    }
}

TEST_F(HomeTrashTest, RefusalsNameTheItemAndTheReasonAndChangeNothing) {
    trashSomething();
    writeFile(home + "/file.txt", "x");
    // This puts a second entry, the folder inside, into files without an information file, which
    // is why the counts at the end are 1 and 2.
    writeFile(settings.homeTrash + "/files/inside/deep", "x");
    struct Case {
        std::string path;
        std::string reason;
    };
    // The first path leads through a file, which the system reports differently from a missing
    // item. The path with ".." names a file that exists, yet it is refused for its form. The last
    // one is refused because moving it would take the trash along.
    const std::vector<Case> cases = {
        {home + "/file.txt/child", "Not a directory"},
        {home + "/missing", "No such file or directory"},
        {"relative/item", "its location is not absolute"},
        {home + "/../home/file.txt", "its location is not a plain path"},
        {"/", "it is the root folder"},
        {settings.homeTrash, "it is the Trash folder"},
        {settings.homeTrash + "/files/inside/deep", "it is already in the Trash"},
        {settings.homeTrash + "/info", "it is already in the Trash"},
        {home + "/.local/share", "it contains the Trash folder “" + settings.homeTrash + "”"},
    };
    for (const auto& c : cases) {
        const auto outcome = moveToTrash(c.path, settings);
        ASSERT_FALSE(outcome) << c.path;
        EXPECT_EQ(outcome.error().message, "“" + c.path + "” could not be moved to the Trash: " + c.reason);
    }
    // An empty trash path is refused as not absolute, and the message quotes it as it is.
    TrashSettings homeless = settings;
    homeless.homeTrash = "";
    EXPECT_EQ(failureText(moveToTrash(home + "/file.txt", homeless)),
              "“" + home + "/file.txt” could not be moved to the Trash: the home Trash folder “” is not an absolute location");

    // The counts are those from before the refusals, so no refused move left an entry or a
    // reserved name behind.
    EXPECT_EQ(entryCount(settings.homeTrash + "/info"), 1u);
    EXPECT_EQ(entryCount(settings.homeTrash + "/files"), 2u);
    EXPECT_TRUE(fs::exists(home + "/file.txt"));
    EXPECT_TRUE(fs::exists(settings.homeTrash + "/files/inside/deep"));
}

TEST_F(HomeTrashTest, AHomeTrashThatFailsItsChecksIsNotUsed) {
    struct Case {
        std::string what;
        void (*plant)(const std::string& trash, const std::string& elsewhere);
        std::string reason;  // after "the Trash folder “...”"
        // The part of the trash at fault, added to the trash path in the message; empty when it is
        // the trash folder itself.
        std::string culprit;
    };
    const std::vector<Case> cases = {
        {"trash is a link",
         [](const std::string& trash, const std::string& elsewhere) { makeSymlink(elsewhere, trash); },
         "is a symbolic link", ""},
        {"files is a link",
         [](const std::string& trash, const std::string& elsewhere) {
             makeFolders(trash);
             makeSymlink(elsewhere, trash + "/files");
         },
         "is a symbolic link", "/files"},
        {"info is a file",
         [](const std::string& trash, const std::string&) { writeFile(trash + "/info", ""); }, "is not a folder",
         "/info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir scratch;
        const std::string elsewhere = scratch / "elsewhere";
        makeFolders(elsewhere);
        TrashSettings local = settings;
        // The trash moves to a fresh folder for each row, in a copy of the settings, so a planted
        // fault does not reach the next row.
        local.homeTrash = scratch / "data/Trash";
        c.plant(local.homeTrash, elsewhere);
        writeFile(scratch / "item", "x");

        const auto outcome = moveToTrash(scratch / "item", local);

        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().message, "“" + (scratch / "item") + "” could not be moved to the Trash: the Trash folder “" +
                                            local.homeTrash + c.culprit + "” " + c.reason);
        // Refusal must leave the item in place, and the folder behind the planted link must stay
        // empty.
        EXPECT_TRUE(fs::exists(scratch / "item"));
        EXPECT_EQ(entryCount(elsewhere), 0u);
    }
}

// A temporary folder on another file system than the default one, or a skip.
bool otherFileSystemAvailable(const TempDir& here, std::string& why) {
    // Compares device numbers, since a rename fails only between two file systems. On false, the
    // reason is left in `why` for the skip message; on true it is not touched.
    struct stat shm {}, tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(here.path().c_str(), &tmp) != 0 || ::access("/dev/shm", W_OK) != 0) {
        why = "no writable /dev/shm";
        return false;
    }
    if (shm.st_dev == tmp.st_dev) {
        why = "/dev/shm is on the same file system as the temporary folder";
        return false;
    }
    return true;
}

TEST_F(HomeTrashTest, AMoveThatCannotBeARenameFailsAndLeavesNoTrace) {
    std::string why;
    if (!otherFileSystemAvailable(root, why)) GTEST_SKIP() << why;
    // Only folders made after this line land in /dev/shm; the fixture's root was made before it
    // and stays on the default file system.
    ScopedEnv tmpdir("TMPDIR", "/dev/shm");
    TempDir otherVolume;
    // The item is told to belong to a volume it is not on, so the rename
    // into that volume's trash must cross file systems.
    TrashSettings local = settings;
    // The home trash is on another device than the item, so the trash of the top folder is used,
    // and that one lies on the other device too.
    local.homeTrash = otherVolume / "home-trash";
    local.topFolder = otherVolume.path();
    const std::string item = home + "/Library/Caches/x";
    writeFile(item, "still here");

    const auto outcome = moveToTrash(item, local);

    ASSERT_FALSE(outcome);
    const std::string trash = otherVolume / (".Trash-" + std::to_string(::getuid()));
    // EXDEV is what the system reports for a rename across file systems. It is passed on with the
    // error instead of being answered with a copy.
    EXPECT_EQ(outcome.error().systemError, EXDEV);
    EXPECT_EQ(outcome.error().message, "“" + item + "” could not be moved to the Trash: it is on a different file system from "
                                                 "the Trash folder “" + trash + "”, and items are only ever moved, never copied");
    EXPECT_EQ(readFile(item), "still here");
    // A reserved information file has to be taken back when the rename fails, or the trash would
    // list an item that never arrived.
    EXPECT_EQ(entryCount(trash + "/info"), 0u);
    EXPECT_EQ(entryCount(trash + "/files"), 0u);
}

TEST_F(HomeTrashTest, AnItemOffTheHomeFileSystemGoesToItsVolumesTrashWithARelativePath) {
    std::string why;
    if (!otherFileSystemAvailable(root, why)) GTEST_SKIP() << why;
    TrashSettings local = settings;
    local.homeTrash = "/dev/shm/skarbo-never-made/Trash";  // only its device matters here
    const std::string volume = root / "volume";
    local.topFolder = volume;
    const std::string item = volume + "/Users Data/report.pdf";
    writeFile(item, "pdf");

    const auto outcome = moveToTrash(item, local);

    ASSERT_TRUE(outcome) << failureText(outcome);
    EXPECT_EQ(outcome.value(), volume + "/.Trash-" + std::to_string(::getuid()) + "/files/report.pdf");
    // In a volume's own trash the path is recorded relative to the top folder, so "Users Data"
    // comes first and not the folders above the volume. The home trash records the absolute path.
    EXPECT_EQ(readInfoFor(outcome.value()).rawPath, "Users%20Data/report.pdf");
    // Looking up the device of the home trash must not create any of its folders.
    EXPECT_FALSE(fs::exists("/dev/shm/skarbo-never-made"));
}

// --- Interoperability with the desktop's own tools -------------------------

std::string findInPath(const std::string& tool) {
    // Looks through PATH in order and returns the first program that may be run, or an empty text
    // when there is none. Empty parts of PATH are skipped, and an unset PATH falls back to two
    // standard folders.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + tool).c_str(), X_OK) == 0) return folder + "/" + tool;
    return {};
}

struct ToolRun {
    // Stays at -1 when no process could be started, and is also -1 when the program was ended by a
    // signal.
    int status = -1;
    std::string output;
};

// Runs a program with `input` on its standard input; the environment is the test's own.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& input, const TempDir& scratch) {
    // Input and output go through files and not through pipes, so the program cannot block on a
    // full pipe while the test waits for it to end.
    const std::string inputPath = scratch / "tool-input";
    const std::string outputPath = scratch / "tool-output";
    writeFile(inputPath, input);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(inputPath.c_str(), O_RDONLY);
        const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard error goes to the same file as the output, so a failed tool's message shows up
        // in the test's report. The child leaves with _exit, which does not run the test's exit
        // handlers or write out its buffers a second time.
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
        // execv wants an array of pointers that ends with a null pointer, and it does not search
        // PATH, so the first argument has to be a full path.
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ToolRun run;
    if (child < 0) return run;
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readFile(outputPath);
    return run;
}

TEST(TrashInteroperabilityTest, TrashCliListsAndRestoresWhatWasTrashed) {
    const std::string trashList = findInPath("trash-list");
    const std::string trashRestore = findInPath("trash-restore");
    if (trashList.empty() || trashRestore.empty()) GTEST_SKIP() << "trash-cli is not installed";

    TempDir root;
    const std::string home = root / "home";
    makeFolders(home);
    // Both variables are set before the settings are read from them. The tools started later
    // inherit them too, so library and tools work on the same trash. XDG_DATA_HOME is set as well
    // because a value from outside would take precedence over HOME.
    ScopedEnv homeVariable("HOME", home);
    ScopedEnv dataHome("XDG_DATA_HOME", home + "/.local/share");
    const TrashSettings settings = currentTrashSettings();
    ASSERT_EQ(settings.homeTrash, home + "/.local/share/Trash");

    const std::string accented = home + "/Library/Application Support/Café Notes/notes.txt";
    const std::string first = home + "/Library/Preferences/org.example.App.plist";
    // Has the same file name as the item before it, so it is stored under a numbered name and the
    // tools have to go by the information file to restore it.
    const std::string second = home + "/Library/Preferences/ByHost/org.example.App.plist";
    const std::string folder = home + "/Library/Caches/org.example.App";
    writeFile(accented, "café");
    writeFile(first, "first");
    writeFile(second, "second");
    writeFile(folder + "/Cache.db", "cache");
    for (const auto& item : {accented, first, second, folder}) {
        // No settings are passed here, so the environment set above decides which trash is used.
        const auto outcome = moveToTrash(item);
        ASSERT_TRUE(outcome) << failureText(outcome);
    }
    ASSERT_TRUE(fs::exists(settings.homeTrash + "/files/org.example.App 2.plist"));

    const ToolRun listed = runTool({trashList}, "", root);
    ASSERT_EQ(listed.status, 0) << listed.output;
    // Each line of the list ends with the path after a space, so searching for both the space and
    // the line end matches only a whole path.
    for (const auto& item : {accented, first, second, folder})
        EXPECT_NE(listed.output.find(" " + item + "\n"), std::string::npos) << item << " missing from:\n" << listed.output;

    // trash-restore lists the items under the given path and restores the one
    // whose index it reads; each filter here matches exactly one item.
    for (const auto& [item, content] : {std::pair{accented, "café"}, std::pair{second, "second"}}) {
        // The "0" on standard input answers the tool's question with the first item of its list.
        const ToolRun restored = runTool({trashRestore, item}, "0\n", root);
        ASSERT_EQ(restored.status, 0) << restored.output;
        EXPECT_EQ(readFile(item), content) << restored.output;
    }
    // A folder has to come back with its contents, so the file inside it is what gets checked.
    const ToolRun restoredFolder = runTool({trashRestore, folder}, "0\n", root);
    ASSERT_EQ(restoredFolder.status, 0) << restoredFolder.output;
    EXPECT_EQ(readFile(folder + "/Cache.db"), "cache");

    // Only the item not restored is left, with its own information file.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(entryCount(settings.homeTrash + "/files"), 1u);
    EXPECT_EQ(entryCount(settings.homeTrash + "/info"), 1u);
    EXPECT_EQ(readInfoFor(settings.homeTrash + "/files/org.example.App.plist").path, first);
}

}  // namespace

namespace {

// Reads the identity of the entry itself, without following a link. A path that cannot be read
// fails the test and gives an empty identity, so the missing status is never used.
FileIdentity identityAt(const std::string& path) {
    const auto status = linkStatus(path);
    EXPECT_TRUE(status) << path;
    return status ? identityOf(*status) : FileIdentity{};
}

// The name a pinned move announces is the one it uses; when that name is
// taken meanwhile, the next one is announced before it is written.
TEST_F(HomeTrashTest, APinnedMoveUsesTheInformationFileItAnnounced) {
    writeFile(home + "/notes.txt", "notes");
    PinnedTrashMove pinned(home + "/notes.txt", settings);
    ASSERT_TRUE(pinned.infoPath());
    EXPECT_EQ(*pinned.infoPath(), settings.homeTrash + "/info/notes.txt.trashinfo");
    // Preparing the move only picks the name; nothing may be written before the caller has had the
    // chance to note it.
    EXPECT_FALSE(fs::exists(*pinned.infoPath()));

    // Another program takes that name before the move.
    writeFile(settings.homeTrash + "/info/notes.txt.trashinfo", "[Trash Info]\nPath=/elsewhere/notes.txt\n");
    std::vector<std::string> announced;
    // Runs before the information file is written, and its answer decides whether the move goes
    // on.
    OnReservingInfoFile onReserving = [&](const std::string& infoPath) {
        announced.push_back(infoPath);
        EXPECT_FALSE(fs::exists(infoPath));
        return true;
    };
    const auto outcome = pinned.move(identityAt(home + "/notes.txt"), onReserving);
    ASSERT_TRUE(outcome) << failureText(outcome);
    // Only the new name is passed to the callback, since the first one was already known from
    // infoPath().
    EXPECT_EQ(announced, (std::vector<std::string>{settings.homeTrash + "/info/notes 2.txt.trashinfo"}));
    EXPECT_EQ(outcome.value(), settings.homeTrash + "/files/notes 2.txt");
    EXPECT_EQ(readInfoFor(outcome.value()).path, home + "/notes.txt");

    // A caller that cannot note the new name stops the move before anything is written.
    writeFile(home + "/notes.txt", "again");
    PinnedTrashMove second(home + "/notes.txt", settings);
    ASSERT_TRUE(second.infoPath());
    // The name is taken from the prepared move and cut back to the item's name. This time the
    // place in files is occupied and not the one in info, and that too makes the name unusable.
    const std::string planned = lastComponent(*second.infoPath());
    writeFile(settings.homeTrash + "/files/" + planned.substr(0, planned.size() - std::string(".trashinfo").size()), "taken");
    onReserving = [](const std::string&) { return false; };
    const auto abandoned = second.move(identityAt(home + "/notes.txt"), onReserving);
    ASSERT_FALSE(abandoned);
    EXPECT_EQ(abandoned.error().code, ErrorCode::abandoned);
    EXPECT_EQ(readFile(home + "/notes.txt"), "again");
    // These two are the file planted for the other program and the one from the first move; the
    // abandoned move added none.
    EXPECT_EQ(entryCount(settings.homeTrash + "/info"), 2u);
}

TEST_F(HomeTrashTest, APinnedMoveOfAnObjectThatIsNoLongerTheExpectedOneFailsAsChanged) {
    writeFile(home + "/folder/item", "item");
    // Taken once, before anything changes, and given to every move below as the object that was
    // examined.
    const FileIdentity expected = identityAt(home + "/folder/item");
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> change;  // after the move was prepared, or before when `early`
        bool early;
    };
    // The first row reaches the very same object, but through a link, and is refused for that. The
    // last row replaces the object only after the move was prepared, so its path looks as good as
    // before.
    const std::vector<Case> cases = {
        {"a link on the path", home + "/link/item", [] {}, true},
        {"a missing folder on the path", home + "/gone/item", [] {}, true},
        {"another object at the path", home + "/folder/item",
         [&] {
             fs::rename(home + "/folder/item", home + "/kept");
             writeFile(home + "/folder/item", "new");
         },
         false},
    };
    // The link has to exist before the first move is prepared, because that row is about the state
    // at preparation.
    makeSymlink(home + "/folder", home + "/link");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PinnedTrashMove pinned(c.path, settings);
        // When the path already fails at preparation there is no name to announce. The fault is
        // not thrown but kept until move(), which reports it like a later change.
        EXPECT_EQ(pinned.infoPath().has_value(), !c.early);
        c.change();
        const auto outcome = pinned.move(expected);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, ErrorCode::changed) << outcome.error().message;
        EXPECT_EQ(outcome.error().message, "“" + c.path + "” could not be moved to the Trash: it changed after it was examined");
        // Both folders stay empty in all rows, so a failed identity check leaves neither a moved
        // item nor a reserved information file.
        EXPECT_EQ(entryCount(settings.homeTrash + "/files"), 0u);
        EXPECT_EQ(entryCount(settings.homeTrash + "/info"), 0u);
    }
}

}  // namespace
