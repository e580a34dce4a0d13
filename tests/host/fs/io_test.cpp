/*
 * Tests the basic reading, writing and opening calls: whole files under a cap, reads at an offset,
 * writes that go on until done, and folders opened without passing a link. Most cases use real
 * objects in a temporary folder, and one uses a kernel file that reports no size. Writing is
 * tested through a function that plays back scripted answers, since short, interrupted and failing
 * writes are hard to bring about on a real disk. Failures are compared by errno and in places by
 * their full message.
 */
#include "host/fs/io.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace fx = skarbo::testing;
using namespace skarbo::host;

TEST(ReadWholeFile, ReadsExactBytesUpToTheCap) {
    fx::TempDir root;
    // Four bytes with a NUL and a non-ASCII byte among them; the explicit length keeps the string
    // from ending at the NUL.
    const std::string bytes("a\0b\xff", 4);
    fx::writeFile(root / "f", bytes);
    EXPECT_EQ(readWholeFile(root / "f").value(), bytes);
    EXPECT_EQ(readWholeFile(root / "f", 4).value(), bytes);
    // The cap is inclusive: 4 reads the four bytes, 3 fails with EFBIG and does not return a
    // shortened text.
    const auto over = readWholeFile(root / "f", 3);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().systemError, EFBIG);
    EXPECT_EQ(over.error().message, "Could not read the file “" + (root / "f") + "”: " + systemReason(EFBIG));
    fx::writeFile(root / "empty", "");
    EXPECT_EQ(readWholeFile(root / "empty").value(), "");
}

// Files of the kernel report no size: the size is only a hint, and the cap
// holds for what is read.
TEST(ReadWholeFile, AFileThatReportsNoSizeIsReadWholeAndStillCapped) {
    const auto status = readWholeFile("/proc/self/status");
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_NE(status->find("Pid:"), std::string::npos);
    // The cap is far below what the first read returned, so this fails only if the bytes read are
    // counted.
    const auto capped = readWholeFile("/proc/self/status", 16);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().systemError, EFBIG);
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutFollowingOrBlocking) {
    fx::TempDir root;
    fx::writeFile(root / "target", "x");
    fx::makeSymlink(root / "target", root / "link");
    fx::makeFolders(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    // The target is a readable regular file, so a reader that followed the link would succeed
    // here.
    EXPECT_EQ(readWholeFile(root / "link").error().systemError, ELOOP);
    EXPECT_EQ(readWholeFile(root / "missing").error().systemError, ENOENT);
    // Both open fine; the type check turns them away (a FIFO without a writer
    // would otherwise block the reader forever).
    for (const char* name : {"folder", "fifo"}) {
        const auto read = readWholeFile(root / name);
        ASSERT_FALSE(read) << name;
        // No system call failed for these two, so the kind of error is checked and not an errno.
        EXPECT_EQ(read.error().code, ErrorCode::unexpectedKind) << name;
        EXPECT_EQ(read.error().message, "Could not read the file “" + (root / name) + "”: It is not a regular file.");
    }
}

// A write that takes only part of the bytes, or is interrupted, goes on
// where it stopped; a failure stops it with the errno of that call.
TEST(WriteFullWith, GoesOnAfterShortAndInterruptedWritesAndStopsAtAFailure) {
    const std::string bytes = "0123456789";
    struct Case {
        const char* name;
        // For {-EINTR, 4, -EINTR, 6} the calls see done as 0, 0, 4 and 4: an interruption moves
        // nothing, and the same rest is offered again.
        std::vector<int> answers;  // per call: how many bytes to take, or -errno
        std::string written;
        int error;
    };
    const std::vector<Case> cases = {
        {"all at once", {10}, "0123456789", 0},
        {"short writes", {3, 1, 6}, "0123456789", 0},
        {"interrupted twice", {-EINTR, 4, -EINTR, 6}, "0123456789", 0},
        {"full disk after a part", {4, -ENOSPC}, "0123", ENOSPC},
        {"a write that takes nothing", {0}, "", EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string written;
        std::size_t call = 0;
        // Stands in for write: it gets the bytes still to go and the number already taken, and
        // answers with a count or with -1 and errno. For {3, 1, 6}, done is 0, 3 and 4.
        const auto result = writeFullWith(bytes, [&](std::string_view rest, std::uint64_t done) -> ssize_t {
            EXPECT_EQ(done, written.size());
            // A call beyond the script is answered with 0, which ends the write with EIO. One call
            // too many therefore fails the case and cannot loop forever.
            const int answer = call < c.answers.size() ? c.answers[call++] : 0;
            if (answer < 0) {
                errno = -answer;
                return -1;
            }
            written.append(rest.substr(0, static_cast<std::size_t>(answer)));
            return answer;
        });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(result.ok(), c.error == 0);
        if (!result) {
            EXPECT_EQ(result.error().systemError, c.error);
        }
        // Together with the check of the result this pins the number of calls: stopping early
        // leaves answers unused.
        EXPECT_EQ(call, c.answers.size());
    }
}

TEST(ReadFullAt, ReadsUpToTheEndOfTheFile) {
    fx::TempDir root;
    fx::writeFile(root / "f", "0123456789");
    const UniqueFd file(::open((root / "f").c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[8] = {};
    // The last two arguments are the length and the offset: four bytes from offset 3.
    EXPECT_EQ(readFullAt(file.get(), buffer, 4, 3).value(), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    // Eight bytes are asked for at offset 7 of a ten-byte file, so three come back. Meeting the
    // end is a short count and not an error.
    EXPECT_EQ(readFullAt(file.get(), buffer, 8, 7).value(), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(readFullAt(-1, buffer, 1, 0).error().systemError, EBADF);
}

// Links are refused anywhere on the path, also in the middle. "." and ".." give EINVAL even where
// they would lead to an existing folder, while doubled and trailing slashes are accepted.
TEST(OpenWithoutLinks, OpensARealFolderAndNamesWhatIsInTheWay) {
    fx::TempDir root;
    fx::makeFolders(root / "real/inner");
    fx::makeSymlink(root / "real", root / "link");
    fx::writeFile(root / "file", "x");
    const struct {
        std::string folder;
        int error;  // 0: opened
    } cases[] = {
        {root / "real/inner", 0},
        {root / "real//inner/", 0},
        // O_NOFOLLOW with O_DIRECTORY: a link is refused as not a folder.
        {root / "link/inner", ENOTDIR},
        {root / "link", ENOTDIR},
        {root / "file/inner", ENOTDIR},
        {root / "missing/inner", ENOENT},
        {root / "real/../real", EINVAL},
        {root / "real/./inner", EINVAL},
        {root / "real/inner/..", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto opened = openWithoutLinks(c.folder);
        EXPECT_EQ(opened.ok(), c.error == 0);
        if (opened) {
            // Both paths that open name real/inner, so the descriptor's inode is compared with
            // that folder's; a successful open alone would not show which folder was reached.
            struct stat reached {}, real {};
            ASSERT_EQ(::fstat(opened->get(), &reached), 0);
            ASSERT_EQ(::stat((root / "real/inner").c_str(), &real), 0);
            EXPECT_EQ(reached.st_ino, real.st_ino);
        } else {
            EXPECT_EQ(opened.error().systemError, c.error);
        }
    }
}

}  // namespace
