// A frop as a whole program: `skarbo-cli frop --all --yes` of one
// application with 50 and then 500 small items, in a temporary home whose
// Trash is its own, against one `trash-put` call on the same items built the
// same way. trash-put runs in an interpreter whose start-up has nothing to
// do with the items, so the time of `trash-put --version`, measured in the
// same round, is taken off its time. Best of several rounds, each on fresh
// homes. Prints the time per item on both sides and two ratios: the frop of
// 500 items against trash-put (target at most 3) and the frop's time per item
// at 500 against 50 (target at most 1.5: the cost of an item must not grow
// with the run).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"

namespace {

namespace fx = skarbo::testing;

constexpr int kSizes[] = {50, 500};
constexpr int kRounds = 5;

// Builds the application and `items` - 1 related items in `home`; returns the
// bundle.
std::string buildApp(const fx::TempHome& home, int items) {
    const std::string id = "org.example.Bench";
    const std::string bundle = fx::makeBundle(home / "Applications", "Bench.app", fx::appInfo("Bench", id));
    fx::writeSizedFile(bundle + "/Contents/MacOS/Bench", 4096);
    const std::string lib = home.library() + "/";
    // Eight folders found by the identifier, each with a small file...
    for (const char* folder : {"Application Support", "Caches", "Containers", "Application Scripts", "Logs", "WebKit",
                               "HTTPStorages"})
        fx::writeSizedFile(lib + folder + "/" + id + "/data", 2048);
    fx::writeSizedFile(lib + "Saved Application State/" + id + ".savedState/windows.plist", 512);
    // ...and host-specific preference files for the rest.
    for (int i = 0; i < items - 9; ++i) {
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "%08X-0000-4000-8000-%012X", i, i * 7919);
        fx::writeSizedFile(lib + "Preferences/ByHost/" + id + "." + uuid + ".plist", 300);
    }
    return bundle;
}

std::string trashPut() {
    for (const char* path : {"/usr/bin/trash-put", "/usr/local/bin/trash-put"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// Runs `program` with `args` and the home `home` (HOME and XDG_DATA_HOME),
// its output thrown away; its wall time in seconds when it exited with 0.
std::optional<double> timedRun(const std::string& program, const std::vector<std::string>& args,
                               const fx::TempHome* home) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    skarbo::bench::ProgramSetup setup;
    setup.quiet = true;
    if (home) setup.environment = {"HOME=" + home->path(), "XDG_DATA_HOME=" + *home / ".local/share"};
    const auto run = skarbo::bench::runProgram(argv, setup);
    if (run.status != 0) return std::nullopt;
    return run.wallSeconds;
}

// How many items the home's Trash holds.
std::size_t trashed(const fx::TempHome& home) {
    const std::filesystem::path files = home / ".local/share/Trash/files";
    if (!std::filesystem::exists(files)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(files), {}));
}

struct Best {
    double frop = 1e30;
    double trashPut = 1e30;  // start-up included
};

}  // namespace

int main() {
    using namespace skarbo;
    const std::string trashPutPath = trashPut();
    Best best[std::size(kSizes)];
    double bestStartup = 1e30;

    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t size = 0; size < std::size(kSizes); ++size) {
            const int items = kSizes[size];
            {
                fx::TempHome home;
                const std::string bundle = buildApp(home, items);
                const auto time = timedRun(SKARBO_CLI, {"frop", "--all", "--yes", bundle}, &home);
                if (!time || trashed(home) != static_cast<std::size_t>(items)) {
                    std::fprintf(stderr, "frop_items: skarbo-cli frop of %d items did not move them all\n", items);
                    return 1;
                }
                best[size].frop = std::min(best[size].frop, *time);
            }
            if (trashPutPath.empty()) continue;
            fx::TempHome home;
            const std::string bundle = buildApp(home, items);
            const UninstallReview review = UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
            if (review.items.size() != static_cast<std::size_t>(items)) {
                std::fprintf(stderr, "frop_items: the scan found %zu items, not %d\n", review.items.size(), items);
                return 1;
            }
            std::vector<std::string> paths;
            for (const auto& item : review.items) paths.push_back(item.url);
            const auto startup = timedRun(trashPutPath, {"--version"}, nullptr);
            const auto time = timedRun(trashPutPath, paths, &home);
            if (!startup || !time || trashed(home) != static_cast<std::size_t>(items)) {
                std::fprintf(stderr, "frop_items: trash-put of %d items failed\n", items);
                return 1;
            }
            // Each best on its own, then one taken off the other: a round
            // whose start-up happened to be slow must not make trash-put
            // look faster than it is.
            bestStartup = std::min(bestStartup, *startup);
            best[size].trashPut = std::min(best[size].trashPut, *time);
        }
    }

    for (auto& each : best) each.trashPut -= bestStartup;
    for (std::size_t size = 0; size < std::size(kSizes); ++size) {
        const int items = kSizes[size];
        std::printf("frop_items: %d items, best of %d rounds: skarbo-cli frop %.1f ms (%.3f ms per item)", items,
                    kRounds, best[size].frop * 1000.0, best[size].frop * 1000.0 / items);
        if (!trashPutPath.empty())
            std::printf(", trash-put %.1f ms without start-up (%.3f ms per item)", best[size].trashPut * 1000.0,
                        best[size].trashPut * 1000.0 / items);
        std::printf("\n");
    }
    const double perItem50 = best[0].frop / kSizes[0];
    const double perItem500 = best[1].frop / kSizes[1];
    std::printf("frop per item at 500 / at 50: %.2f (target <= 1.5)\n", perItem500 / perItem50);
    if (trashPutPath.empty()) {
        std::printf("trash-put is not installed: no ratio against it\n");
        return 0;
    }
    std::printf("trash-put start-up (--version), best: %.1f ms\n", bestStartup * 1000.0);
    std::printf("frop(500) / trash-put(500): %.2f (target <= 3)\n", best[1].frop / best[1].trashPut);
    return 0;
}
