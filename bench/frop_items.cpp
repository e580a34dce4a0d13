// A frop as a whole program: `skarbo-cli frop --all --yes` of one
// application with 50, 500 and 5,000 small items, in a temporary home whose
// Trash is its own, against the same items built the same way and moved by
// one `gio trash` call (the desktop's own trash command, which flushes
// nothing: the floor of the work without durability) and by one
// `trash-put` call. trash-put runs in an interpreter whose start-up has
// nothing to do with the items, so the time of `trash-put --version`,
// measured in the same round, is taken off its time. Best of several
// rounds, each on fresh homes, the sides taken in turns; wall time and CPU
// time (user and system, from the child's rusage) each best on its own.
//
// Then the frop of 50 items in a home whose History is empty and in one
// whose History holds 100,000 entries (small JSON files written straight):
// a frop must not grow with the History. The first frop in the full home,
// which reads a History that has no index yet once, is timed on its own.
//
// Prints the times, the ratios and their targets: at 500 items the frop
// against gio trash (at most 3 in wall time, 2 in CPU time) and against
// trash-put (at most 3); the frop's time per item at 5,000 against 50 (at
// most 1.2: the cost of an item must not grow with the run); the frop with
// 100,000 History entries against none (at most 1.2).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"
#include "history_entries.h"
#include "support/fixtures.h"

namespace {

namespace fx = skarbo::testing;

constexpr int kSizes[] = {50, 500, 5000};
constexpr int kRounds = 5;
constexpr int kHistoryEntries = 100000;
constexpr int kHistoryItems = 50;

std::string installed(const char* name) {
    for (const std::string folder : {"/usr/bin/", "/usr/local/bin/"})
        if (::access((folder + name).c_str(), X_OK) == 0) return folder + name;
    return {};
}

struct Time {
    double wall = 1e30;
    double cpu = 1e30;
    void keepBest(const skarbo::bench::ProgramRun& run) {
        wall = std::min(wall, run.wallSeconds);
        cpu = std::min(cpu, run.cpuSeconds);
    }
};

// Runs `program` with `args` and the home `home` (HOME and XDG_DATA_HOME),
// its output thrown away; nothing unless it exited with 0.
std::optional<skarbo::bench::ProgramRun> timedRun(const std::string& program, const std::vector<std::string>& args,
                                                   const fx::TempHome* home) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    skarbo::bench::ProgramSetup setup;
    setup.quiet = true;
    if (home) setup.environment = {"HOME=" + home->path(), "XDG_DATA_HOME=" + *home / ".local/share"};
    const auto run = skarbo::bench::runProgram(argv, setup);
    if (run.status != 0) return std::nullopt;
    return run;
}

// How many items the home's Trash holds.
std::size_t trashed(const fx::TempHome& home) {
    const std::filesystem::path files = home / ".local/share/Trash/files";
    if (!std::filesystem::exists(files)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(files), {}));
}

// The paths of the items the frop would move, for the other commands.
std::vector<std::string> itemPaths(const fx::TempHome& home, const std::string& bundle, int items) {
    const skarbo::UninstallReview review = skarbo::UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
    if (review.items.size() != static_cast<std::size_t>(items)) {
        std::fprintf(stderr, "frop_items: the scan found %zu items, not %d\n", review.items.size(), items);
        std::exit(1);
    }
    std::vector<std::string> paths;
    for (const auto& item : review.items) paths.push_back(item.url);
    return paths;
}

// One frop of a fresh application of `items` items in `home`, whose Trash
// already holds `before` items.
skarbo::bench::ProgramRun frop(const fx::TempHome& home, int items, std::size_t before = 0) {
    const std::string bundle = skarbo::bench::buildTrashBenchApp(home, items);
    const auto run = timedRun(SKARBO_CLI, {"frop", "--all", "--yes", bundle}, &home);
    if (!run || trashed(home) != before + static_cast<std::size_t>(items)) {
        std::fprintf(stderr, "frop_items: skarbo-cli frop of %d items did not move them all\n", items);
        std::exit(1);
    }
    return *run;
}

// `count` History entries of five finished items each, written straight
// as files, as a long History holds them.
void writeHistory(const std::string& folder, int count) {
    using skarbo::FropHistoryEntry;
    using skarbo::ReviewItem;
    fx::makeFolders(folder);
    for (int n = 0; n < count; ++n) {
        FropHistoryEntry entry;
        entry.id = skarbo::host::Uuid::random();
        entry.date = 700000000.0 + n * 61.25;
        entry.appName = "Application " + std::to_string(n);
        entry.bundleIdentifier = "com.example.application" + std::to_string(n);
        for (int i = 0; i < 5; ++i) {
            FropHistoryEntry::Item item;
            item.originalPath = "/home/someone/Library/Caches/" + *entry.bundleIdentifier + "." + std::to_string(i);
            item.kind = ReviewItem::Kind::caches;
            item.match = ReviewItem::Match::bundle;
            item.outcome = FropHistoryEntry::Item::Outcome::moved;
            item.trashPath = "/home/someone/.local/share/Trash/files/" + std::to_string(n * 5 + i);
            item.trashStamp = skarbo::FileStamp{66306, static_cast<std::uint64_t>(1000000 + n * 5 + i), 0040000, 0};
            entry.items.push_back(std::move(item));
        }
        skarbo::bench::writeEntryFile(folder, entry);
    }
}

}  // namespace

int main() {
    const std::string gio = installed("gio");
    const std::string trashPut = installed("trash-put");
    Time fropTime[std::size(kSizes)];
    Time gioTime[std::size(kSizes)];
    Time trashPutTime[std::size(kSizes)];
    double bestStartup = 1e30;

    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t size = 0; size < std::size(kSizes); ++size) {
            const int items = kSizes[size];
            {
                fx::TempHome home;
                fropTime[size].keepBest(frop(home, items));
            }
            if (!gio.empty()) {
                fx::TempHome home;
                const auto paths = itemPaths(home, skarbo::bench::buildTrashBenchApp(home, items), items);
                std::vector<std::string> args = {"trash"};
                args.insert(args.end(), paths.begin(), paths.end());
                const auto run = timedRun(gio, args, &home);
                if (!run || trashed(home) != static_cast<std::size_t>(items)) {
                    std::fprintf(stderr, "frop_items: gio trash of %d items failed\n", items);
                    return 1;
                }
                gioTime[size].keepBest(*run);
            }
            // trash-put takes long at 5,000 items, and its ratio is asked at 500.
            if (trashPut.empty() || items > 500) continue;
            fx::TempHome home;
            const auto paths = itemPaths(home, skarbo::bench::buildTrashBenchApp(home, items), items);
            const auto startup = timedRun(trashPut, {"--version"}, nullptr);
            const auto run = timedRun(trashPut, paths, &home);
            if (!startup || !run || trashed(home) != static_cast<std::size_t>(items)) {
                std::fprintf(stderr, "frop_items: trash-put of %d items failed\n", items);
                return 1;
            }
            // Each best on its own, then one taken off the other: a round
            // whose start-up happened to be slow must not make trash-put
            // look faster than it is.
            bestStartup = std::min(bestStartup, startup->wallSeconds);
            trashPutTime[size].keepBest(*run);
        }
    }

    for (std::size_t size = 0; size < std::size(kSizes); ++size) {
        const int items = kSizes[size];
        const auto perItem = [&](double seconds) { return seconds * 1000.0 / items; };
        std::printf("frop_items: %d items, best of %d rounds: skarbo-cli frop %.1f ms wall (%.3f ms per item), "
                    "%.1f ms CPU",
                    items, kRounds, fropTime[size].wall * 1000.0, perItem(fropTime[size].wall),
                    fropTime[size].cpu * 1000.0);
        if (!gio.empty())
            std::printf("; gio trash %.1f ms wall (%.3f ms per item), %.1f ms CPU", gioTime[size].wall * 1000.0,
                        perItem(gioTime[size].wall), gioTime[size].cpu * 1000.0);
        if (!trashPut.empty() && items <= 500)
            std::printf("; trash-put %.1f ms without start-up (%.3f ms per item)",
                        (trashPutTime[size].wall - bestStartup) * 1000.0, perItem(trashPutTime[size].wall - bestStartup));
        std::printf("\n");
    }
    const double perItem50 = fropTime[0].wall / kSizes[0];
    const double perItem5000 = fropTime[2].wall / kSizes[2];
    std::printf("frop per item at 5,000 / at 50: %.2f (target <= 1.2)\n", perItem5000 / perItem50);
    if (gio.empty()) {
        std::printf("gio is not installed: no ratio against gio trash\n");
    } else {
        std::printf("frop(500) / gio trash(500), wall time: %.2f (target <= 3)\n", fropTime[1].wall / gioTime[1].wall);
        std::printf("frop(500) / gio trash(500), CPU time: %.2f (target <= 2)\n", fropTime[1].cpu / gioTime[1].cpu);
    }
    if (trashPut.empty()) {
        std::printf("trash-put is not installed: no ratio against it\n");
    } else {
        std::printf("trash-put start-up (--version), best: %.1f ms\n", bestStartup * 1000.0);
        std::printf("frop(500) / trash-put(500) without its start-up: %.2f (target <= 3)\n",
                    fropTime[1].wall / (trashPutTime[1].wall - bestStartup));
    }

    // The History's size.
    fx::TempHome empty;
    fx::TempHome full;
    writeHistory(full.library() + "/Application Support/org.skarbo.Skarbo/History", kHistoryEntries);
    const auto firstRun = frop(full, kHistoryItems);
    std::size_t inTrash[2] = {0, static_cast<std::size_t>(kHistoryItems)};
    Time history[2];
    for (int round = 0; round < kRounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const fx::TempHome& home = side == 0 ? empty : full;
            history[side].keepBest(frop(home, kHistoryItems, inTrash[side]));
            inTrash[side] += kHistoryItems;
        }
    }
    std::printf("frop of %d items, best of %d rounds: %.1f ms wall, %.1f ms CPU with an empty History; "
                "%.1f ms wall, %.1f ms CPU with %d History entries (the first frop there, which reads the "
                "History once to index it: %.1f ms wall)\n",
                kHistoryItems, kRounds, history[0].wall * 1000.0, history[0].cpu * 1000.0, history[1].wall * 1000.0,
                history[1].cpu * 1000.0, kHistoryEntries, firstRun.wallSeconds * 1000.0);
    std::printf("frop(%d) with %d History entries / with none, wall time: %.2f (target <= 1.2)\n", kHistoryItems,
                kHistoryEntries, history[1].wall / history[0].wall);
    return 0;
}
