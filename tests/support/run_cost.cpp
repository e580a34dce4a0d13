/*
 * Reads the process's write counter and compares the per-item cost of a small and a large run,
 * with some slack for bytes and none for flushes.
 */
#include "support/run_cost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/fixtures.h"

namespace skarbo::testing {

std::optional<long long> bytesWrittenSoFar() {
    std::istringstream in(readFile("/proc/self/io"));
    std::string key;
    long long value = 0;
    while (in >> key >> value)
        if (key == "wchar:") return value;
    return std::nullopt;
}

void expectCostPerItemDoesNotGrow(const RunCost& small, const RunCost& large) {
    const auto perItem = [](long long total, std::size_t items) { return double(total) / double(items); };
    // The factor absorbs small differences: 1000 bytes for 10 items lets the large run reach 125
    // an item. Both runs need a nonzero item count, since it divides.
    EXPECT_LE(perItem(large.bytes, large.items), 1.25 * perItem(small.bytes, small.items))
        << small.bytes << " bytes for " << small.items << " items, " << large.bytes << " for " << large.items;
    EXPECT_LE(perItem(large.flushes, large.items), perItem(small.flushes, small.items))
        << small.flushes << " flushes for " << small.items << " items, " << large.flushes << " for " << large.items;
}

}  // namespace skarbo::testing
