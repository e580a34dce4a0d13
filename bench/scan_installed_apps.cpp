// The scan of scan_vs_du's application with 500 installed applications
// against the same scan with that one alone: every item is checked against
// the catalogue, which must not make a scan much slower when many
// applications are installed. Both scans keep one catalogue cache across
// runs, as the window does, so each bundle's Info.plist and signature are
// read on the first run only; that first run is shown apart.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"

namespace {

struct Times {
    double wall = 1e30;
    double cpu = 1e30;
    void keepBest(const Times& other) {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The wall and CPU time of one run of `work`.
Times timed(const std::function<void()>& work) {
    const double cpuStart = processCpuSeconds();
    const double wall = skarbo::bench::bestTime(1, work);
    return {wall, processCpuSeconds() - cpuStart};
}

}  // namespace

int main() {
    using namespace skarbo;
    testing::TempHome home;
    testing::TempDir system;  // stands for "/Applications"
    const std::string bundle = bench::buildScanWorld(home);

    // 499 more: most in the folder itself, some a folder or two down, every
    // executable signed; one in fifty in the benchmark's app group.
    constexpr int kOthers = 499;
    for (int i = 0; i < kOthers; ++i) {
        const std::string name = "Other " + std::to_string(i);
        const std::string folder = i % 10 == 0 ? system / ("Suite " + std::to_string(i / 10) + "/Tools")
                                   : i % 5 == 0 ? system / ("Suite " + std::to_string(i / 10))
                                                : system.path();
        const std::string app =
            testing::makeBundle(folder, name + ".app", testing::appInfo(name, "org.example.other" + std::to_string(i)));
        const std::string group = i % 50 == 0 ? "group.com.example.bench" : "group.org.example.other" + std::to_string(i);
        testing::writeExecutable(app, name,
                                 testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({group})));
    }

    const UninstallScanner base(home.path(), "/nonexistent/Own.app");
    const UninstallScanner alone = base.withApplicationRoots({home / "Applications"});
    const UninstallScanner many = base.withApplicationRoots({system.path(), home / "Applications"});
    CatalogueCache aloneCache;
    CatalogueCache manyCache;

    UninstallReview aloneReview;
    UninstallReview manyReview;
    const double firstMany = bench::bestTime(1, [&] { manyReview = many.scan(bundle, manyCache); });
    const auto readsAfterFirst = manyCache.readCount();
    // Taken in turns, so a busy moment of the machine weighs on both alike;
    // wall time and CPU time both, the CPU ratio being the steadier of the
    // two on a busy machine.
    Times oneApp;
    Times fiveHundred;
    for (int run = 0; run < 20; ++run) {
        oneApp.keepBest(timed([&] { aloneReview = alone.scan(bundle, aloneCache); }));
        fiveHundred.keepBest(timed([&] { manyReview = many.scan(bundle, manyCache); }));
    }
    const bool readOnce = manyCache.readCount() == readsAfterFirst;

    std::size_t shared = 0;
    for (const auto& item : manyReview.items) shared += item.sharedWith.empty() ? 0 : 1;
    std::printf("items: %zu and %zu (expected 19), shared with others: %zu (expected 2)\n", aloneReview.items.size(),
                manyReview.items.size(), shared);
    std::printf("catalogue reads: %llu on the first scan, %s after\n",
                static_cast<unsigned long long>(readsAfterFirst), readOnce ? "none" : "SOME");
    std::printf("first scan with 500 apps %.2f ms\n", firstMany * 1e3);
    std::printf("wall: scan with 500 apps %.2f ms, with 1 app %.2f ms, ratio %.2f (target 1.3 at most)\n",
                fiveHundred.wall * 1e3, oneApp.wall * 1e3, fiveHundred.wall / oneApp.wall);
    std::printf("cpu:  scan with 500 apps %.2f ms, with 1 app %.2f ms, ratio %.2f (target 1.3 at most)\n",
                fiveHundred.cpu * 1e3, oneApp.cpu * 1e3, fiveHundred.cpu / oneApp.cpu);
    return aloneReview.items.size() == 19 && manyReview.items.size() == 19 && shared == 2 && readOnce ? 0 : 1;
}
