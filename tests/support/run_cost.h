#pragma once
// What a frop or a put back costs the disk, for the tests that check that
// the cost of each item does not grow with the run.
#include <cstddef>
#include <optional>

namespace skarbo::testing {

// Bytes this process has handed to write calls so far, from /proc/self/io;
// nothing where the kernel keeps no such count.
std::optional<long long> bytesWrittenSoFar();

struct RunCost {
    long long bytes = 0;  // written by the whole run
    int flushes = 0;      // the history's sync steps (each flushes at most once)
    std::size_t items = 0;
};

// Expects the large run to cost per item, in bytes written and in flushes,
// what the small one does, give or take the fixed part of a run: rewriting
// the whole history file at each save would make the large run's per-item
// bytes grow with its length.
void expectCostPerItemDoesNotGrow(const RunCost& small, const RunCost& large);

}  // namespace skarbo::testing
