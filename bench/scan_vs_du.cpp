// An end-to-end scan of an application whose bundle holds 18,000 entries and
// whose Library holds an item in every row of the location table, against
// `du -s --apparent-size -B1` over the same paths, warm cache.
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"

int main() {
    using namespace skarbo;
    testing::TempHome home;
    const std::string bundle = bench::buildScanWorld(home);

    const UninstallScanner scanner(home.path(), "/nonexistent/Own.app");
    UninstallReview review;
    const double ours = bench::bestTime(10, [&] { review = scanner.scan(bundle); });

    std::string paths;
    for (const auto& item : review.items) paths += " " + bench::quoted(item.url);
    const std::string du = "du -s --apparent-size -B1" + paths + " > /dev/null";
    const double reference = bench::bestTime(10, [&] { bench::capture(du); });

    std::printf("items: %zu (expected 19)\n", review.items.size());
    std::printf("scan %.2f ms, du %.2f ms, ratio %.2f\n", ours * 1e3, reference * 1e3, ours / reference);
    return review.items.size() == 19 ? 0 : 1;
}
