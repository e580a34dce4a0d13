/*
 * Walks folder trees and compares what the visitor was told with trees of known content. Tally
 * collects the counts: its visitor adds up entries, folders, links and bytes, and counts errors
 * separately. The fixture's small tree covers hidden names, packages, links, early stops and a
 * folder that cannot be opened. Other tests reuse one TreeWalker for several walks and go through
 * a tree 300 levels deep, watching the number of open descriptors, which must be the same after a
 * walk as before it.
 */
#include "host/fs/tree_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

struct Tally {
    int entries = 0;
    int folders = 0;
    int links = 0;
    int unread = 0;
    int errors = 0;
    std::int64_t bytes = 0;

    // Both callbacks hold a pointer to this Tally, so it must stay alive and in place for as long
    // as the visitor is used.
    WalkVisitor visitor() {
        return {[this](const WalkEntry& e) {
                    ++entries;
                    if (!e.propertiesRead) ++unread;
                    if (e.isFolder) ++folders;
                    if (e.isSymlink) ++links;
                    // Only a regular entry may carry a size; for folders and links the size has to
                    // be absent and not merely zero.
                    if (e.isFolder || e.isSymlink)
                        EXPECT_FALSE(e.size);
                    else if (e.size)
                        bytes += *e.size;
                    return WalkStep::next;
                },
                [this] { ++errors; }};
    }
};

// /proc/self/fd has one entry for each open descriptor, including the one that reads the folder
// itself. That extra one is in every count, so differences between two counts are right.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// root/
//   a.txt (3)  .hidden (5)  linkToSub -> sub  linkOut -> ../outside (100)
//   sub/ b (7)  .deep/ c (11)
//   Tool.app/Contents/ Info.plist (13)
class TreeWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // This file is beside the root and can only be reached through linkOut. Its 100 bytes
        // would stand out in the total of 39 if a link were followed.
        writeFile(dir / "outside", std::string(100, 'o'));
        writeFile(root() + "/a.txt", "aaa");
        writeFile(root() + "/.hidden", "hhhhh");
        writeFile(root() + "/sub/b", "bbbbbbb");
        writeFile(root() + "/sub/.deep/c", std::string(11, 'c'));
        writeFile(root() + "/Tool.app/Contents/Info.plist", std::string(13, 'i'));
        makeSymlink("sub", root() + "/linkToSub");
        makeSymlink("../outside", root() + "/linkOut");
    }

    std::string root() const { return dir / "root"; }

    TempDir dir;
};

TEST_F(TreeWalk, VisitsEverythingHiddenAndPackagedButNoLinkTargets) {
    Tally tally;
    ASSERT_TRUE(walkTree(root(), tally.visitor()));
    // 5 files, 4 folders (sub, .deep, Tool.app, Contents), 2 links.
    EXPECT_EQ(tally.entries, 11);
    EXPECT_EQ(tally.folders, 4);
    EXPECT_EQ(tally.links, 2);
    EXPECT_EQ(tally.bytes, 3 + 5 + 7 + 11 + 13);
    EXPECT_EQ(tally.unread, 0);
    EXPECT_EQ(tally.errors, 0);
}

// Stopping is no failure: the walk returns success, and the entry that asked for it is the last
// one seen.
TEST_F(TreeWalk, StopsWhenAskedTo) {
    int seen = 0;
    const WalkVisitor visitor{[&](const WalkEntry&) { return ++seen == 3 ? WalkStep::stop : WalkStep::next; }, {}};
    EXPECT_TRUE(walkTree(root(), visitor));
    EXPECT_EQ(seen, 3);
}

TEST_F(TreeWalk, AFolderThatCannotBeOpenedIsReportedAndSkipped) {
    std::vector<std::string> asked;
    TreeWalkSeams seams;
    // The hook is asked before a folder is opened and returns the errno to fail with, or 0 to go
    // on. Taking away permissions would not do, as a privileged user can open the folder anyway.
    seams.openFault = [&](const std::string& path) {
        asked.push_back(path);
        return path == root() + "/sub" ? EACCES : 0;
    };
    Tally tally;
    ASSERT_TRUE(walkTree(root(), tally.visitor(), seams));
    EXPECT_EQ(tally.errors, 1);
    // sub itself is listed; b, .deep and c are not.
    EXPECT_EQ(tally.entries, 8);
    // Of the 39 bytes, the 7 of b and the 11 of c are out of reach.
    EXPECT_EQ(tally.bytes, 3 + 5 + 13);
    std::sort(asked.begin(), asked.end());
    // sub/.deep is not asked about since its parent was never read, and the root itself does not
    // go through the hook. The paths are sorted because the order of the walk is not fixed.
    EXPECT_EQ(asked, (std::vector<std::string>{root() + "/Tool.app", root() + "/Tool.app/Contents", root() + "/sub"}));
}

TEST_F(TreeWalk, OneWalkerWalksTreeAfterTreeOnTheSameBuffers) {
    TreeWalker walker;
    Tally first;
    ASSERT_TRUE(walker.walk(root(), first.visitor()));
    // The root and sub/.deep, the deepest branch: one buffer per level.
    const std::uint64_t buffers = walker.buffersAllocated();
    EXPECT_EQ(buffers, 3u);

    // A walk stopped deep down leaves no descriptor behind, and the next
    // walk sees the whole tree again without a new buffer.
    const std::size_t descriptors = openDescriptors();
    int seen = 0;
    // Stops at the tenth of eleven entries, when folders may still be open.
    const WalkVisitor stopDeep{[&](const WalkEntry&) { return ++seen == 10 ? WalkStep::stop : WalkStep::next; }, {}};
    ASSERT_TRUE(walker.walk(root(), stopDeep));
    EXPECT_EQ(openDescriptors(), descriptors);
    // Small and whole walks take turns, so entries left in a buffer by one would change the counts
    // of the next.
    for (int i = 0; i < 3; ++i) {
        Tally again;
        ASSERT_TRUE(walker.walk(root() + "/sub", again.visitor()));
        EXPECT_EQ(again.entries, 3);
        EXPECT_EQ(again.bytes, 7 + 11);
        Tally whole;
        ASSERT_TRUE(walker.walk(root(), whole.visitor()));
        EXPECT_EQ(whole.entries, first.entries);
        EXPECT_EQ(whole.bytes, first.bytes);
    }
    EXPECT_EQ(walker.buffersAllocated(), buffers);
    EXPECT_EQ(openDescriptors(), descriptors);
}

// A root that is a link is refused with ENOTDIR even though it leads to a folder. The one tally
// serves all three cases and must stay at zero: a bad root is reported by the result and not
// through the visitor.
TEST_F(TreeWalk, TheRootMustBeARealFolder) {
    makeSymlink("root", dir / "rootLink");
    Tally tally;
    const struct {
        std::string root;
        int error;
    } cases[] = {{dir / "missing", ENOENT}, {dir / "rootLink", ENOTDIR}, {root() + "/a.txt", ENOTDIR}};
    for (const auto& c : cases) {
        const auto walked = walkTree(c.root, tally.visitor());
        ASSERT_FALSE(walked) << c.root;
        EXPECT_EQ(walked.error().systemError, c.error) << c.root;
    }
    EXPECT_EQ(tally.entries, 0);
    EXPECT_EQ(tally.errors, 0);
}

TEST(TreeWalkDeep, ADeepTreeIsWalkedWithABoundedNumberOfDescriptors) {
    constexpr int kDepth = 300;
    constexpr int kCrowded = 6;       // the top levels also hold many files
    constexpr int kFilesPerLevel = 250;
    TempDir dir;
    // Built with openat so no path grows long.
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::int64_t expectedBytes = 0;
    int expectedEntries = 0;
    // With names this long, the 250 names of a crowded level come to 30,640 bytes, which makes
    // those listings large.
    const std::string longName(120, 'n');
    // Each round fills one folder and then moves into its new "d", so building needs few
    // descriptors however deep the tree gets.
    for (int level = 0; level < kDepth; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int files = level < kCrowded ? kFilesPerLevel : 1;
        for (int i = 0; i < files; ++i) {
            const std::string name = longName + std::to_string(i);
            const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(file, 0);
            // Sizes run from 1 to 7 and start again: level 6 writes 7 bytes and level 7 writes 1.
            // A level left out or read twice therefore changes the total.
            const std::string bytes(static_cast<std::size_t>(level % 7 + 1), 'x');
            ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            ::close(file);
            expectedBytes += static_cast<std::int64_t>(bytes.size());
        }
        // The 1 is for the folder "d". Over all levels this gives 1500 files in the crowded ones,
        // 294 in the rest and 300 folders, 2094 entries.
        expectedEntries += files + 1;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    ::close(fd);

    // Taken once the building descriptors are closed, so that whatever is added later belongs to
    // the walk.
    const std::size_t before = openDescriptors();
    std::size_t most = before;
    Tally tally;
    WalkVisitor visitor = tally.visitor();
    // A copy of the tally's callback, needed because onEntry is replaced next and the new one has
    // to call the old.
    auto count = visitor.onEntry;
    int folders = 0;
    visitor.onEntry = [&](const WalkEntry& e) {
        // Counting reads a folder of its own, so it is done at every 25th folder only: 12 times in
        // 300 levels, the last one at the deepest "d".
        if (e.isFolder && ++folders % 25 == 0) most = std::max(most, openDescriptors());
        return count(e);
    };
    ASSERT_TRUE(walkTree(dir.path(), visitor));
    EXPECT_EQ(tally.entries, expectedEntries);
    EXPECT_EQ(tally.folders, kDepth);
    EXPECT_EQ(tally.bytes, expectedBytes);
    EXPECT_EQ(tally.errors, 0);
    EXPECT_LT(most - before, 100u) << "one descriptor per level would exhaust them on deeper trees";
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
