/*
 * Pins the exact text that formatByteCount and abbreviatingWithTilde return, one table row per
 * input, and prints the input on failure.
 */
#include "host/text/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace skarbo::host;

namespace {

TEST(Format, ByteCountsInTheFileSizeStyle) {
    // KB are whole, MB keep one decimal and larger units two, without trailing zeros: 1'049'999 is
    // 1.049999 MB and gives 1 MB, 1'050'000 gives 1.1 MB. 999'950'000 is 999.95 MB, which rounds
    // to 1000.0 and so becomes 1 GB. The minimum has no positive counterpart in int64_t.
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},  // rounds up to 1000 KB, shown in the next unit
        {999'999, "1 MB"},
        {1'000'000, "1 MB"},
        {1'049'999, "1 MB"},
        {1'050'000, "1.1 MB"},
        {1'200'000, "1.2 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'030'000'000, "1.03 GB"},
        {1'500'000'000'000, "1.5 TB"},
        {2'345'678'901'234, "2.35 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {-1, "-1 byte"},
        {-1500, "-2 KB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatByteCount(c.bytes), c.text) << c.bytes;
}

TEST(Format, TildeReplacesOnlyAWholeHomePrefix) {
    // A slash at the end of the home makes no difference. An empty home must leave the path alone,
    // although every path starts with the empty string.
    const struct {
        const char* path;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/alice", "/home/alice", "~"},
        {"/home/alice/Library/Caches", "/home/alice", "~/Library/Caches"},
        {"/home/alice/Library", "/home/alice/", "~/Library"},
        {"/home/alicia/Library", "/home/alice", "/home/alicia/Library"},
        {"/home/al", "/home/alice", "/home/al"},
        {"/Applications/Tool.app", "/home/alice", "/Applications/Tool.app"},
        {"/Applications", "", "/Applications"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(abbreviatingWithTilde(c.path, c.home), c.expected) << c.path << " with home " << c.home;
}

}  // namespace
