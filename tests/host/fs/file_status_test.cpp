/*
 * Runs linkStatus, linkStatusAt and contentStamp on real files, folders and links in a temporary
 * folder and compares the results with what the kernel reports or with values the test has set
 * itself. The status tests cover kind, size, device, inode, flags and the errno carried by a
 * failure. ScopedInodeFlags changes an object's inode flags for one scope, so the flag test can
 * read the same folder before, during and after the change. The stamp test runs one path through a
 * rewrite in place and then a replacement by rename, and expects each to give a different stamp.
 */
#include "host/fs/file_status.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

// Sets inode flags (as chattr does) for the life of the object and restores
// the old ones, so the temporary folder can be removed afterwards.
class ScopedInodeFlags {
public:
    // A failure at any step leaves applied_ false, and the caller must ask applied() before
    // relying on the flags. When only the ioctl fails, fd_ stays open and the destructor closes
    // it. O_NONBLOCK keeps the open from waiting if the path is a FIFO.
    ScopedInodeFlags(const std::string& path, int flags) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &old_) != 0) return;
        // FS_IOC_SETFLAGS replaces the whole set, so the new bits are added to the ones read
        // before; passing flags alone would clear the others.
        int updated = old_ | flags;
        // Linux lets only a privileged process set the immutable and append-only flags, so a
        // refusal here is an ordinary outcome and is kept as a result.
        applied_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &updated) == 0;
    }
    // The flags go back through the same descriptor, so this has to happen before the close.
    // Nothing is written back when the change was never applied.
    ~ScopedInodeFlags() {
        if (applied_) ::ioctl(fd_, FS_IOC_SETFLAGS, &old_);
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would restore the flags and close the descriptor a second time.
    ScopedInodeFlags(const ScopedInodeFlags&) = delete;
    ScopedInodeFlags& operator=(const ScopedInodeFlags&) = delete;
    bool applied() const { return applied_; }

private:
    int fd_ = -1;
    int old_ = 0;
    bool applied_ = false;
};

// The two links to existing objects show the difference: a status that followed them would report
// a folder and a regular file. The dangling link must still give a status, because the link itself
// exists.
TEST(LinkStatus, KindIsTheObjectsOwnNotTheTargets) {
    TempDir dir;
    makeFolders(dir / "folder");
    writeFile(dir / "file", "12345");
    makeSymlink("folder", dir / "linkToFolder");
    makeSymlink("file", dir / "linkToFile");
    makeSymlink("nowhere", dir / "dangling");

    const struct {
        const char* name;
        std::uint16_t kind;
    } cases[] = {
        {"folder", kKindFolder},         {"file", kKindRegular},   {"linkToFolder", kKindSymlink},
        {"linkToFile", kKindSymlink},    {"dangling", kKindSymlink},
    };
    for (const auto& c : cases) {
        const auto status = linkStatus(dir / c.name);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->kind, c.kind) << c.name;
    }
    // The five bytes of "12345" written above.
    EXPECT_EQ(linkStatus(dir / "file")->size, 5);
}

TEST(LinkStatus, DeviceAndInodeMatchLstat) {
    TempDir dir;
    writeFile(dir / "file", "x");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "file").c_str(), &st), 0);
    const auto status = linkStatus(dir / "file");
    ASSERT_TRUE(status);
    // The status keeps the low 32 bits of st_dev as a signed number, so the expected value is
    // narrowed the same way. A device number of 0x80000001, for instance, compares as -2147483647.
    EXPECT_EQ(status->device, static_cast<std::int32_t>(static_cast<std::uint32_t>(st.st_dev)));
    EXPECT_EQ(status->inode, st.st_ino);
    EXPECT_EQ(status->flags, 0u);
}

// The reason is the errno of the failing call itself, whatever calls come
// after it: callers build their messages from it.
TEST(LinkStatus, AFailureCarriesTheErrnoOfTheCallThatFailed) {
    TempDir dir;
    writeFile(dir / "file", "x");
    // An O_PATH descriptor is enough as the starting point of a lookup, which is all linkStatusAt
    // gets it for here.
    const int folder = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // All the statuses are made while the table is filled, with folder still open. By the time the
    // loop looks at the first one, five more failing calls and a close have run, so a reason read
    // late from errno would show up as the wrong one.
    const struct {
        const char* name;
        Result<FileStatus> status;
        int error;
    } cases[] = {
        {"missing", linkStatus(dir / "missing"), ENOENT},
        {"below a file", linkStatus(dir / "file/below-a-file"), ENOTDIR},
        {"empty", linkStatus(""), ENOENT},
        {"a NUL byte cuts no path short", linkStatus(dir / "file" + std::string(1, '\0')), ENOENT},
        {"missing, in an open folder", linkStatusAt(folder, "missing"), ENOENT},
        {"below a file, in an open folder", linkStatusAt(folder, "file/x"), ENOTDIR},
    };
    ::close(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.status);
        EXPECT_EQ(c.status.error().systemError, c.error);
        // Only the reason's text is looked for, so the rest of the message may change without
        // breaking this test.
        EXPECT_NE(c.status.error().message.find(skarbo::host::systemReason(c.error)), std::string::npos)
            << c.status.error().message;
    }
}

TEST(LinkStatus, AReplacedFileHasANewInode) {
    TempDir dir;
    writeFile(dir / "prefs.plist", "old");
    const auto before = linkStatus(dir / "prefs.plist");
    // The new file exists before the old one goes, so its inode cannot be a
    // reuse of the old one.
    writeFile(dir / "prefs.plist.new", "new");
    // rename puts the new file in the old one's place in one step. Both names are in the same
    // folder, which is why the device is expected to stay the same.
    ASSERT_EQ(std::rename((dir / "prefs.plist.new").c_str(), (dir / "prefs.plist").c_str()), 0);
    const auto after = linkStatus(dir / "prefs.plist");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->device, before->device);
    EXPECT_EQ(after->kind, before->kind);
    EXPECT_NE(after->inode, before->inode);
}

TEST(LinkStatus, InodeAttributesBecomeFlags) {
    TempDir dir;
    const struct {
        int attribute;
        std::uint32_t flag;
    } cases[] = {
        {FS_IMMUTABLE_FL, kFlagRestricted},
        {FS_APPEND_FL, kFlagAppend},
        {FS_NODUMP_FL, kFlagNoDump},
    };
    // Each case is read three times: plain, with the attribute set, and after the scope has
    // restored it. The folder is named after the flag value, so no case meets an object another
    // one has changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        const std::string folder = dir / ("item" + std::to_string(c.flag));
        makeFolders(folder);
        const auto plain = linkStatus(folder);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->flags, 0u);
        {
            ScopedInodeFlags attribute(folder, c.attribute);
            // The skip returns from the whole test, not just from this case; attribute is still
            // destroyed on the way out and closes its descriptor.
            if (!attribute.applied()) GTEST_SKIP() << "the file system does not take inode flags";
            const auto flagged = linkStatus(folder);
            ASSERT_TRUE(flagged);
            EXPECT_EQ(flagged->flags, c.flag);
            EXPECT_EQ(flagged->inode, plain->inode);
        }
        // The inner scope has ended, so this also shows that the old flags are back and the
        // temporary folder can be removed.
        EXPECT_EQ(linkStatus(folder)->flags, 0u);
    }
}

}  // namespace

TEST(ContentStamp, ChangesWithTheContentAndNotOtherwise) {
    TempDir dir;
    const std::string file = dir / "Info.plist";
    writeFile(file, "abc");
    const auto first = contentStamp(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, kKindRegular);
    EXPECT_EQ(first->size, 3);
    EXPECT_EQ(contentStamp(file), first) << "reading a stamp changes nothing";

    // Rewritten in place with as many bytes: the inode stays, the times move.
    // The time is set explicitly because the clock may not have ticked yet.
    writeFile(file, "xyz");
    // The first entry is the access time and the second the modification time, both 1000 seconds
    // and 5 nanoseconds.
    const struct timespec past[2] = {{1000, 5}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), past, AT_SYMLINK_NOFOLLOW), 0);
    const auto rewritten = contentStamp(file);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->inode, first->inode);
    // 1000 seconds are 1,000,000,000,000 nanoseconds, and the 5 from above are added.
    EXPECT_EQ(rewritten->modifiedNanoseconds, 1000'000'000'005);
    EXPECT_NE(rewritten, first);

    // The replacement has the bytes, size and modification time of the file it replaces, so the
    // inode has to tell them apart.
    writeFile(file + ".new", "xyz");
    ASSERT_EQ(::utimensat(AT_FDCWD, (file + ".new").c_str(), past, AT_SYMLINK_NOFOLLOW), 0);
    ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
    const auto replaced = contentStamp(file);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced->inode, rewritten->inode);

    makeSymlink("Info.plist", dir / "link");
    // As with linkStatus, the link is stamped itself and not the file it leads to.
    EXPECT_EQ(contentStamp(dir / "link")->kind, kKindSymlink);
    EXPECT_FALSE(contentStamp(dir / "missing"));
    EXPECT_FALSE(contentStamp(file + "/below-a-file"));
}
