/*
 * Checks folder creation, atomic replacement and whole-file reading in the variant that reports
 * failures by throwing FileError. Each test works in its own temporary folder, and thrownBy turns
 * an expected exception into a value whose errno and text can be compared. Write failures are
 * produced by a hook that is asked at each step and returns an errno to fail it or 0 to let it
 * proceed. The tests then look at the folder itself, for the content a reader would see and for
 * leftover files.
 */
#include "host/storage/atomic_file.h"

#include "host/fs/listing.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using skarbo::host::AtomicWriteStep;
using skarbo::host::FileError;
namespace fx = skarbo::testing;

using skarbo::testing::namesIn;
using skarbo::testing::permissions;
using skarbo::testing::ScopedUmask;

// Runs `action`, expecting a FileError; returns it for inspection.
template <typename Action>
FileError thrownBy(Action action) {
    try {
        action();
    } catch (const FileError& error) {
        return error;
    }
    ADD_FAILURE() << "no FileError thrown";
    // ADD_FAILURE does not leave the function, so a value is still needed. Its code 0 equals none
    // of the errno values the tests expect.
    return FileError("", 0);
}

TEST(CreateFolders, EachCreatedFolderGetsTheModeWhateverTheUmask) {
    fx::TempDir root;
    fx::makeFolders(root / "existing");
    ::chmod((root / "existing").c_str(), 0751);
    {
        // Under this mask a plain mkdir with 0700 would give 0500, without owner write, and an
        // ordinary user could not create b inside a. The mode therefore has to be set on each
        // folder before going one level down.
        ScopedUmask mask(0277);
        skarbo::host::createFolders(root / "existing/a//b/./c", 0700);
    }
    // The mode applies only to folders the call creates; one that was there keeps its own.
    EXPECT_EQ(permissions(root / "existing"), 0751u);
    for (const char* created : {"existing/a", "existing/a/b", "existing/a/b/c"})
        EXPECT_EQ(permissions(root / created), 0700u) << created;

    // Running again over folders that exist changes nothing.
    ::chmod((root / "existing/a/b").c_str(), 0755);
    skarbo::host::createFolders(root / "existing/a/b/c", 0700);
    EXPECT_EQ(permissions(root / "existing/a/b"), 0755u);
}

TEST(CreateFolders, AcceptsALinkToAFolderOnTheWay) {
    fx::TempDir root;
    fx::makeFolders(root / "real");
    fx::makeSymlink(root / "real", root / "link");
    // The link is followed, so the new folder appears inside the real one.
    skarbo::host::createFolders(root / "link/new", 0700);
    EXPECT_EQ(permissions(root / "real/new"), 0700u);
}

TEST(CreateFolders, FailsWithAMessageNamingTheFolderAndTheReason) {
    fx::TempDir root;
    fx::writeFile(root / "file", "x");
    const std::string wanted = root / "file/History";
    // A regular file stands where a parent folder is needed. The message names the whole wanted
    // path, not the part that is in the way.
    const FileError error = thrownBy([&] { skarbo::host::createFolders(wanted, 0700); });
    EXPECT_EQ(error.error(), ENOTDIR);
    EXPECT_EQ(std::string(error.what()), "Could not create the folder “" + wanted + "”: Not a directory");
}

TEST(WriteFileAtomically, ReplacesTheFileWithAPrivateOneAndLeavesNothingElse) {
    fx::TempDir root;
    fx::writeFile(root / "entry.json", "old");
    ::chmod((root / "entry.json").c_str(), 0644);
    // The length is given because the bytes hold a NUL: 3 + 1 + 7 = 11. Without it the string
    // would end after "new", and a writer that stops at the NUL would go unnoticed.
    const std::string bytes("new\0content", 11);
    skarbo::host::writeFileAtomically(root.path(), "entry.json", bytes);
    EXPECT_EQ(fx::readFile(root / "entry.json"), bytes);
    // The old file was 0644, so the replacement does not take over its mode.
    EXPECT_EQ(permissions(root / "entry.json"), 0600u);
    EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"entry.json"});
}

TEST(WriteFileAtomically, RetriesAnInterruptedWrite) {
    fx::TempDir root;
    int writes = 0;
    skarbo::host::writeFileAtomically(root.path(), "f", "payload", [&](AtomicWriteStep step) {
        // The counter moves only at write steps, because && skips it otherwise. The first write
        // sees 0 and fails with EINTR, the second sees 1 and succeeds, which leaves the count at
        // 2.
        return step == AtomicWriteStep::write && writes++ == 0 ? EINTR : 0;
    });
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(fx::readFile(root / "f"), "payload");
}

TEST(WriteFileAtomically, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    // These are the steps up to and including the rename, where a failure must leave the old file
    // in place. A failure of the folder sync comes later and has its own test.
    const struct {
        AtomicWriteStep step;
        int error;
    } cases[] = {
        {AtomicWriteStep::create, EACCES}, {AtomicWriteStep::write, ENOSPC}, {AtomicWriteStep::sync, EIO},
        {AtomicWriteStep::close, EIO},     {AtomicWriteStep::rename, EXDEV},
    };
    for (const auto& c : cases) {
        fx::TempDir root;
        fx::writeFile(root / "f", "old");
        const FileError error = thrownBy([&] {
            skarbo::host::writeFileAtomically(root.path(), "f", "new",
                                              [&](AtomicWriteStep step) { return step == c.step ? c.error : 0; });
        });
        EXPECT_EQ(error.error(), c.error);
        // The message quotes the path of the file asked for, not that of the temporary one.
        EXPECT_NE(std::string(error.what()).find("“" + (root / "f") + "”"), std::string::npos) << error.what();
        EXPECT_EQ(fx::readFile(root / "f"), "old");
        EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"f"}) << static_cast<int>(c.step);
    }
}

TEST(WriteFileAtomically, AFolderSyncFailureIsReportedAfterTheReplacement) {
    fx::TempDir root;
    fx::writeFile(root / "f", "old");
    const FileError error = thrownBy([&] {
        skarbo::host::writeFileAtomically(root.path(), "f", "new", [](AtomicWriteStep step) {
            return step == AtomicWriteStep::syncFolder ? EIO : 0;
        });
    });
    EXPECT_EQ(error.error(), EIO);
    // The rename already happened: the new content is what a reader sees,
    // only its durability is unknown.
    EXPECT_EQ(fx::readFile(root / "f"), "new");
    EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"f"});
}

TEST(WriteFileAtomically, RefusesNamesThatAreNotOneComponentAndMissingFolders) {
    fx::TempDir root;
    // Each of these would name no file or one outside the given folder's own level. The empty
    // listing at the end shows that nothing was created before the refusal.
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_EQ(thrownBy([&] { skarbo::host::writeFileAtomically(root.path(), name, "x"); }).error(), EINVAL)
            << name;
    // A missing folder is an error; the writer does not create it.
    EXPECT_EQ(thrownBy([&] { skarbo::host::writeFileAtomically(root / "missing", "f", "x"); }).error(), ENOENT);
    EXPECT_TRUE(namesIn(root.path()).empty());
}

TEST(ReadWholeFile, ReadsExactBytesUpToTheCap) {
    fx::TempDir root;
    const std::string bytes("a\0b\xff", 4);
    fx::writeFile(root / "f", bytes);
    EXPECT_EQ(skarbo::host::readWholeFile(root / "f"), bytes);
    // The cap is inclusive: four bytes pass with a cap of 4, while a cap of 3 throws EFBIG instead
    // of returning the first three.
    EXPECT_EQ(skarbo::host::readWholeFile(root / "f", 4), bytes);
    EXPECT_EQ(thrownBy([&] { skarbo::host::readWholeFile(root / "f", 3); }).error(), EFBIG);
    fx::writeFile(root / "empty", "");
    EXPECT_EQ(skarbo::host::readWholeFile(root / "empty"), "");
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutFollowingOrBlocking) {
    fx::TempDir root;
    fx::writeFile(root / "target", "x");
    fx::makeSymlink(root / "target", root / "link");
    fx::makeFolders(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    // The link is refused although its target is a regular file, so a link put in place of a file
    // is not read through.
    EXPECT_EQ(thrownBy([&] { skarbo::host::readWholeFile(root / "link"); }).error(), ELOOP);
    EXPECT_EQ(thrownBy([&] { skarbo::host::readWholeFile(root / "missing"); }).error(), ENOENT);
    // Both open fine; the type check turns them away (a FIFO without a writer
    // would otherwise block the reader forever).
    for (const char* name : {"folder", "fifo"}) {
        const FileError error = thrownBy([&] { skarbo::host::readWholeFile(root / name); });
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << name;
    }
}

}  // namespace
