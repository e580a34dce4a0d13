// The size reader against `du -s --apparent-size -B1` on the same freshly
// built tree of 18,000 entries, warm cache, best of several runs each, taken
// in turns. The reader runs in this process and du as a program of its own,
// spawned directly: du's figure is its run over the tree less its start-up
// (`du --version`, timed in the same run), so both sides count the walk
// alone. Whole programs are compared by scan_vs_du.
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "engine/size_reader.h"

int main() {
    using namespace skarbo;
    testing::TempDir dir;
    const std::string root = dir / "tree";
    testing::makeFolders(root);
    const int entries = bench::buildTree(root, 18000);

    // Both must agree with find on what a size is: the sum of every entry
    // that is neither a folder nor a link.
    const long long expected = std::stoll(bench::capture(
        "find " + bench::quoted(root) + " -mindepth 1 ! -type d ! -type l -printf '%s\\n' | awk '{s+=$1} END {print s+0}'"));
    SizeMeasure measured;
    const auto best = bench::bestTimesInTurns(
        15, {[&] {
                 SizeReader reader(1'000'000);
                 measured = reader.measure(root, true);
             },
             [&] { bench::runProgram({"du", "-s", "--apparent-size", "-B1", root}); },
             [&] { bench::runProgram({"du", "--version"}); }});
    const double ours = best[0];
    const double reference = best[1] - best[2];

    std::printf("entries: %d\nsize reader: %lld bytes (partial %d), find sum: %lld\n", entries,
                static_cast<long long>(measured.bytes), measured.partial ? 1 : 0, expected);
    std::printf("size reader %.2f ms, du %.2f ms (%.2f ms less %.2f ms of start-up), ratio %.2f\n", ours * 1e3,
                reference * 1e3, best[1] * 1e3, best[2] * 1e3, ours / reference);
    return measured.bytes == expected && !measured.partial ? 0 : 1;
}
