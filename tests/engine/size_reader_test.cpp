/*
 * Checks how a reader sums the sizes below a folder, how many directory entries that costs, and
 * when the sum is reported as a lower bound. The tests build a small tree in a temporary folder,
 * measure it, and compare both the bytes with their partial flag and the entries left in the
 * budget. That budget belongs to the reader and shrinks from one folder measurement to the next,
 * so the order of the measure calls within a test matters. Refused folders and stops in mid-walk
 * are produced through a callback that receives the path of a folder being opened. The last test
 * takes its expected values from the find command instead of fixed numbers.
 */
#include "engine/size_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <stop_token>
#include <string>

#include "support/fixtures.h"

namespace skarbo {

// Stays outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which does not follow into an unnamed namespace. Without it a failed comparison would not print
// as readable bytes and state.
static void PrintTo(const SizeMeasure& m, std::ostream* out) {
    *out << "(" << m.bytes << ", " << (m.partial ? "partial)" : "complete)");
}

namespace {

using testing::makeFolders;
using testing::makeSymlink;
using testing::TempDir;
using testing::writeFile;
using testing::writeSizedFile;

// `count` files of `size` bytes each in `folder`.
void fill(const std::string& folder, int count, std::int64_t size) {
    makeFolders(folder);
    for (int i = 0; i < count; ++i) writeSizedFile(folder + "/f" + std::to_string(i), size);
}

// Returns what the command writes to standard output. A pipe that cannot be opened gives an empty
// string and the exit status is dropped, so a caller has to check that the output is plausible.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

TEST(SizeReader, FolderOfExactlyTheRemainingBudgetIsComplete) {
    TempDir dir;
    fill(dir / "exact", 5, 10);
    fill(dir / "later", 1, 10);
    makeFolders(dir / "empty");
    writeSizedFile(dir / "single", 5);

    SizeReader reader(5);
    EXPECT_EQ(reader.measure(dir / "exact", true), (SizeMeasure{50, false}));
    EXPECT_EQ(reader.remainingEntries(), 0);
    // The budget is spent: every later folder is a lower bound, even an empty one.
    EXPECT_EQ(reader.measure(dir / "later", true), (SizeMeasure{0, true}));
    EXPECT_EQ(reader.measure(dir / "empty", true), (SizeMeasure{0, true}));
    // Single files never draw from the budget.
    EXPECT_EQ(reader.measure(dir / "single", false), (SizeMeasure{5, false}));
    EXPECT_EQ(reader.remainingEntries(), 0);
}

// Five of the six files fit, giving 5 * 10 = 50 bytes. The sum equals that of a complete folder of
// five, so the flag alone tells that something was left out, and the budget stops at 0 instead of
// going negative.
TEST(SizeReader, FolderOfOneEntryMoreThanTheBudgetIsPartial) {
    TempDir dir;
    fill(dir / "over", 6, 10);  // equal sizes: the sum does not depend on the walk order
    SizeReader reader(5);
    EXPECT_EQ(reader.measure(dir / "over", true), (SizeMeasure{50, true}));
    EXPECT_EQ(reader.remainingEntries(), 0);
}

TEST(SizeReader, BudgetIsSharedAcrossMeasurements) {
    TempDir dir;
    fill(dir / "first", 3, 10);
    fill(dir / "second", 3, 10);
    SizeReader reader(7);
    EXPECT_EQ(reader.measure(dir / "first", true), (SizeMeasure{30, false}));
    EXPECT_EQ(reader.remainingEntries(), 4);
    EXPECT_EQ(reader.measure(dir / "second", true), (SizeMeasure{30, false}));
    EXPECT_EQ(reader.remainingEntries(), 1);
    // Measuring the same folder again is charged again: with one entry left, one file of 10 bytes
    // is counted and the other two are not.
    EXPECT_EQ(reader.measure(dir / "first", true), (SizeMeasure{10, true}));
    EXPECT_EQ(reader.remainingEntries(), 0);
}

TEST(SizeReader, EveryFolderOfAReaderIsWalkedOnTheSameBuffers) {
    TempDir dir;
    // Ten items, each five folders deep: a walker per item would allocate
    // buffers for every one of them.
    for (int item = 0; item < 10; ++item)
        writeSizedFile(dir / ("item" + std::to_string(item) + "/a/b/c/d/file"), item + 1);
    SizeReader reader(1000);
    EXPECT_EQ(reader.measure(dir / "item0", true), (SizeMeasure{1, false}));
    const std::uint64_t buffers = reader.walkBuffersAllocated();
    // One buffer for each folder open at the deepest point: item0, a, b, c and d.
    EXPECT_EQ(buffers, 5u);
    for (int item = 1; item < 10; ++item)
        EXPECT_EQ(reader.measure(dir / ("item" + std::to_string(item)), true), (SizeMeasure{item + 1, false}));
    EXPECT_EQ(reader.walkBuffersAllocated(), buffers);
    // Each item costs five entries, a, b, c, d and file. The measured folder itself is not
    // charged, so 950 remain.
    EXPECT_EQ(reader.remainingEntries(), 1000 - 10 * 5);
}

TEST(SizeReader, EmptyFolderIsCompleteAndFree) {
    TempDir dir;
    makeFolders(dir / "empty");
    SizeReader reader(1);
    EXPECT_EQ(reader.measure(dir / "empty", true), (SizeMeasure{0, false}));
    EXPECT_EQ(reader.remainingEntries(), 1);
}

// The six entries are one, two, two/three and the three links. Following a link would add the
// 100000 bytes of the outside file, and a dangling link must not make the result partial.
TEST(SizeReader, FoldersAndLinksAddNothingButCostOneEach) {
    TempDir dir;
    TempDir outside;
    writeSizedFile(outside / "big", 100000);
    makeFolders(dir / "tree/one");
    makeFolders(dir / "tree/two/three");
    makeSymlink(outside / "big", dir / "tree/to file");
    makeSymlink(outside.path(), dir / "tree/two/to folder");
    makeSymlink(dir / "nowhere", dir / "tree/dangling");

    SizeReader reader(100);
    EXPECT_EQ(reader.measure(dir / "tree", true), (SizeMeasure{0, false}));
    EXPECT_EQ(reader.remainingEntries(), 100 - 6);
}

TEST(SizeReader, HiddenEntriesAreCounted) {
    TempDir dir;
    writeSizedFile(dir / "tree/.hidden", 7);
    writeSizedFile(dir / "tree/.dir/inside", 5);
    writeSizedFile(dir / "tree/visible", 3);
    SizeReader reader(100);
    EXPECT_EQ(reader.measure(dir / "tree", true), (SizeMeasure{15, false}));
    EXPECT_EQ(reader.remainingEntries(), 100 - 4);
}

// An empty file and a missing one both give 0 bytes; the partial flag tells them apart. The path
// below a regular file fails like a missing one.
TEST(SizeReader, SingleFilesAreMeasuredWhateverTheBudget) {
    TempDir dir;
    writeSizedFile(dir / "five", 5);
    writeSizedFile(dir / "empty", 0);
    SizeReader reader(0);
    EXPECT_EQ(reader.measure(dir / "five", false), (SizeMeasure{5, false}));
    EXPECT_EQ(reader.measure(dir / "empty", false), (SizeMeasure{0, false}));
    EXPECT_EQ(reader.measure(dir / "missing", false), (SizeMeasure{0, true}));
    EXPECT_EQ(reader.measure(dir / "five/below", false), (SizeMeasure{0, true}));
}

TEST(SizeReader, FolderThatCannotBeWalkedIsZeroPartialAndFree) {
    TempDir dir;
    writeSizedFile(dir / "file", 5);
    SizeReader reader(10);
    EXPECT_EQ(reader.measure(dir / "missing", true), (SizeMeasure{0, true}));
    EXPECT_EQ(reader.measure(dir / "file/below", true), (SizeMeasure{0, true}));
    EXPECT_EQ(reader.remainingEntries(), 10);
}

TEST(SizeReader, UnreadableSubfolderLeavesTheRestCountedAndPartial) {
    TempDir dir;
    writeSizedFile(dir / "tree/a", 3);
    writeSizedFile(dir / "tree/locked/b", 100);
    writeSizedFile(dir / "tree/locked/deeper/c", 1000);
    writeSizedFile(dir / "tree/other/d", 7);
    const std::string locked = dir / "tree/locked";
    int refused = 0;
    // A non-zero return value stands for the error of opening that folder. Changing the
    // permissions instead would not refuse a test run as root.
    SizeReader reader(100, {}, [&](const std::string& path) {
        if (path != locked) return 0;
        ++refused;
        return EACCES;
    });
    // 3 bytes of a plus 7 of other/d; the 100 and 1000 bytes below the locked folder are missing,
    // hence partial.
    EXPECT_EQ(reader.measure(dir / "tree", true), (SizeMeasure{10, true}));
    EXPECT_EQ(refused, 1);
    // a, locked, other, other/d: the locked folder's own entry is still examined.
    EXPECT_EQ(reader.remainingEntries(), 100 - 4);
}

TEST(SizeReader, StopAlreadyRequestedGivesAPartialResult) {
    TempDir dir;
    fill(dir / "tree", 3, 10);
    std::stop_source source;
    source.request_stop();
    SizeReader reader(100, source.get_token());
    const auto measured = reader.measure(dir / "tree", true);
    EXPECT_TRUE(measured.partial);
    EXPECT_EQ(measured.bytes, 0);
    EXPECT_EQ(reader.remainingEntries(), 100);
}

TEST(SizeReader, StopRequestedDuringTheWalkEndsItWithinOneEntry) {
    TempDir dir;
    writeSizedFile(dir / "tree/a", 1);
    writeSizedFile(dir / "tree/b", 2);
    fill(dir / "tree/sub", 5, 1000);
    std::stop_source source;
    // Opening the subfolder happens mid-walk: ask for the stop right then.
    SizeReader reader(100, source.get_token(), [&](const std::string& path) {
        if (path == dir / "tree/sub") source.request_stop();
        return 0;
    });
    // The tree has eight entries: a, b, sub and the five files in it. The order in which a folder
    // lists its entries is not fixed, so a and b may come before or after sub, and the checks are
    // bounds. More than 92 left means that fewer than eight were examined.
    const auto measured = reader.measure(dir / "tree", true);
    EXPECT_TRUE(measured.partial);
    EXPECT_LE(measured.bytes, 3);  // nothing inside the subfolder is counted
    EXPECT_GT(reader.remainingEntries(), 100 - 8);
}

TEST(SizeReader, SparseFilesOfExabytesSaturateTheSumAndMarkItPartial) {
    // tmpfs takes files up to the largest 64-bit size; most disks stop far below.
    if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    // Has to be set before the temporary folder is created, so that the folder lands on tmpfs.
    testing::ScopedEnv tmp("TMPDIR", "/dev/shm");
    TempDir dir;
    // Dividing first keeps the expression itself in range. With a 64-bit off_t it is about 6.9e18,
    // below the maximum of about 9.2e18, while twice that is about 13.8e18.
    const off_t huge = std::numeric_limits<off_t>::max() / 4 * 3;  // two of them overflow
    for (const char* name : {"a", "b"}) {
        const std::string path = dir / name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        // The result is kept so that the descriptor is closed before a skip leaves the test.
        const bool made = ::ftruncate(fd, huge) == 0;
        ::close(fd);
        if (!made) GTEST_SKIP() << "this file system refuses a sparse file of " << huge << " bytes";
    }
    SizeReader reader;
    EXPECT_EQ(reader.measure(dir.path(), true), (SizeMeasure{std::numeric_limits<std::int64_t>::max(), true}));
    // One of them alone is exact.
    EXPECT_EQ(reader.measure(dir / "a", false), (SizeMeasure{huge, false}));
}

TEST(SizeReader, SumAndCostMatchFindOnAMixedTree) {
    TempDir dir;
    const std::string tree = dir / "tree";
    writeSizedFile(tree + "/plain", 1234);
    writeSizedFile(tree + "/empty", 0);
    writeSizedFile(tree + "/.hidden", 17);
    writeSizedFile(tree + "/a/b/c/deep", 4321);
    writeSizedFile(tree + "/a/\xC3\xA9t\xC3\xA9 notes", 99);
    writeSizedFile(tree + "/Inner.app/Contents/Info.plist", 321);
    makeFolders(tree + "/a/empty folder");
    makeSymlink(tree + "/plain", tree + "/a/link to plain");
    makeSymlink(tree + "/a", tree + "/link to a");
    // Both names of the file count, in find as in the reader, so its 1234 bytes are added twice.
    std::filesystem::create_hard_link(tree + "/plain", tree + "/a/hard link");
    // Opening a pipe for reading blocks while it has no writer, so its size has to be learned
    // without such an open.
    ASSERT_EQ(::mkfifo((tree + "/pipe").c_str(), 0600), 0);
    {
        // Sparse: the logical size counts, not the blocks on disk.
        const int fd = ::open((tree + "/sparse").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 10'000'000), 0);
        ::close(fd);
    }

    // Folders and links are left out because they add no bytes to a measure. The doubled backslash
    // leaves the line break for find to interpret.
    const std::string sizes = run("find '" + tree + "' ! -type d ! -type l -printf '%s\\n'");
    std::int64_t expectedBytes = 0;
    std::size_t start = 0;
    while (start < sizes.size()) {
        const auto end = sizes.find('\n', start);
        expectedBytes += std::stoll(sizes.substr(start, end - start));
        start = end + 1;
    }
    // Prints one character per entry, so the length of the output is the count whatever the names
    // contain. The minimum depth leaves out the tree's own folder, which the reader does not
    // charge.
    const auto expectedEntries =
        static_cast<std::int64_t>(run("find '" + tree + "' -mindepth 1 -printf x").size());
    // Guards against a find that failed or printed too little: the sparse file alone brings
    // 10,000,000 bytes, and the other files push the sum above it.
    ASSERT_GT(expectedBytes, 10'000'000);
    ASSERT_GT(expectedEntries, 10);

    SizeReader reader(SizeReader::kScanBudget);
    EXPECT_EQ(reader.measure(tree, true), (SizeMeasure{expectedBytes, false}));
    EXPECT_EQ(reader.remainingEntries(), SizeReader::kScanBudget - expectedEntries);
}

}  // namespace
}  // namespace skarbo
