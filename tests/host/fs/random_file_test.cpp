/*
 * Reads byte ranges from an open file and expects each to be delivered whole or refused. Ranges
 * are checked against the size of ten bytes, and only a regular file that is not reached through a
 * link can be opened.
 */
#include "host/fs/random_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

TEST(RandomFile, ReadsExactRangesInsideTheFile) {
    TempDir dir;
    writeFile(dir / "data", "0123456789");
    auto file = RandomFile::open(dir / "data");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);

    char buffer[10] = {};
    ASSERT_TRUE(file->readAt(3, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    ASSERT_TRUE(file->readAt(0, buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // An empty range may start right at the end, at 10, but not behind it: {11, 0} below is
    // refused.
    EXPECT_TRUE(file->readAt(10, buffer, 0));

    // {7, 4} would end at 11, one byte too far. The last two need a check that survives overflow,
    // since a plain sum of offset and length can wrap to a small number.
    const struct {
        std::uint64_t offset;
        std::size_t length;
    } outside[] = {
        {7, 4},
        {11, 0},
        {10, 1},
        {std::numeric_limits<std::uint64_t>::max(), 2},  // offset + length wraps to 1
        {2, std::numeric_limits<std::size_t>::max()},
    };
    for (const auto& c : outside) EXPECT_FALSE(file->readAt(c.offset, buffer, c.length)) << c.offset << "+" << c.length;

    // The open file goes over to moved, which must go on reading while the old object refuses.
    RandomFile moved = std::move(*file);
    ASSERT_TRUE(moved.readAt(9, buffer, 1));
    EXPECT_EQ(buffer[0], '9');
    EXPECT_FALSE(file->readAt(0, buffer, 1));  // NOLINT: the moved-from file reads nothing
}

TEST(RandomFile, OpensOnlyARegularFileInPlace) {
    TempDir dir;
    writeFile(dir / "data", "x");
    makeSymlink("data", dir / "link");
    makeFolders(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The link leads to a regular file, so it is refused for being a link. The FIFO has no writer,
    // so opening it must not wait for one.
    for (const char* name : {"link", "folder", "fifo", "missing"}) EXPECT_FALSE(RandomFile::open(dir / name)) << name;
}

}  // namespace
