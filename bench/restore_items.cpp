// A put back as a whole program: `skarbo-cli restore ID --yes` of a frop of
// 50, 500 and 2,000 small items, each fropped beforehand with `skarbo-cli
// frop --all --yes` in a temporary home whose Trash is its own, against the
// floor of the same work: for each item of a frop made the same way, the
// rename of the item back from the Trash and the removal of its
// information file, done here, in this process, from a list of where each
// item goes read before the clock starts. The floor has no start-up and
// checks nothing; the restore starts a program, reads its entry, checks
// every item and journals it. Best of several rounds, the two sides taken in
// turns on fresh homes; wall time and CPU time (user and system, from wait4
// for the program, from getrusage for the floor) on both sides.
//
// Prints the restore's time per item at 2,000 against at 50 (target at
// most 1.2: an item costs the same wherever it is in a large entry), and
// the restore of 500 items against the floor (target at most 3).
//
// Then the restore of 50 items in a history that holds nothing else, and in
// one that holds FILLER other entries as well (100,000 unless given as the
// only argument; 0 leaves this part out), written once and moved into each
// round's home: what a command for one frop reads must not grow with the
// history (target at most 1.2). A dry run of the same restore is timed
// beside it: it finds and checks the entry as the restore does, without
// the recovery of stopped runs that every frop and restore begins with.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "frop/history_codec.h"
#include "history_entries.h"
#include "host/fs/listing.h"
#include "support/fixtures.h"

namespace {

namespace fx = skarbo::testing;
using skarbo::FropHistoryEntry;

constexpr int kSizes[] = {50, 500, 2000};
constexpr int kRounds = 3;
constexpr int kFillerRounds = 3;

std::string historyFolder(const fx::TempHome& home) {
    return home / "Library/Application Support/org.skarbo.Skarbo/History";
}

std::vector<std::string> environmentOf(const fx::TempHome& home) {
    return {"HOME=" + home.path(), "XDG_DATA_HOME=" + home / ".local/share", "LC_ALL=C.UTF-8"};
}

std::size_t countIn(const std::string& folder) {
    if (!std::filesystem::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The entry files of a History folder, its hidden index left out.
std::size_t countEntries(const std::string& folder) {
    std::size_t count = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        count += file.path().filename().string().starts_with('.') ? 0 : 1;
    return count;
}

// A home whose application of `items` items was fropped whole; its
// history holds that one entry.
struct FroppedHome {
    fx::TempHome home;
    FropHistoryEntry entry;

    explicit FroppedHome(int items) {
        const std::string bundle = skarbo::bench::buildTrashBenchApp(home, items);
        skarbo::bench::ProgramSetup setup;
        setup.environment = environmentOf(home);
        setup.quiet = true;
        const auto frop = skarbo::bench::runProgram({SKARBO_CLI, "frop", "--all", "--yes", bundle}, setup);
        // The entry files only: the History also keeps a hidden index.
        auto names = skarbo::host::listNames(historyFolder(home)).value_or(std::vector<std::string>{});
        std::erase_if(names, [](const std::string& name) { return name.starts_with('.') || !name.ends_with(".json"); });
        std::optional<FropHistoryEntry> read;
        if (names.size() == 1) read = skarbo::decodeHistoryEntry(fx::readFile(historyFolder(home) + "/" + names[0]));
        if (frop.status != 0 || !read || read->items.size() != static_cast<std::size_t>(items) ||
            countIn(home / ".local/share/Trash/files") != static_cast<std::size_t>(items)) {
            std::fprintf(stderr, "restore_items: the frop of %d items did not move them all\n", items);
            std::exit(1);
        }
        entry = std::move(*read);
    }

    bool allBack() const {
        if (countIn(home / ".local/share/Trash/files") != 0 || countIn(home / ".local/share/Trash/info") != 0)
            return false;
        return std::all_of(entry.items.begin(), entry.items.end(), [](const FropHistoryEntry::Item& item) {
            return std::filesystem::exists(std::filesystem::symlink_status(item.originalPath));
        });
    }
};

// Other frops' entries in the history folder, written straight as small
// files, as history_json writes them: five items each, moved to a Trash
// that has long been emptied.
void writeFiller(const std::string& folder, int count) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    for (int n = 0; n < count; ++n) {
        FropHistoryEntry entry;
        entry.id = skarbo::host::Uuid::random();
        entry.date = 700000000.0 + n * 61.25;
        entry.appName = "Application " + std::to_string(n);
        entry.bundleIdentifier = "com.example.application" + std::to_string(n);
        const std::string home = "/home/someone";
        for (const auto& [kind, path] : {std::pair{skarbo::ReviewItem::Kind::application,
                                                   home + "/Applications/" + entry.appName + ".app"},
                                         {skarbo::ReviewItem::Kind::support,
                                          home + "/Library/Application Support/" + *entry.bundleIdentifier},
                                         {skarbo::ReviewItem::Kind::caches, home + "/Library/Caches/" + *entry.bundleIdentifier},
                                         {skarbo::ReviewItem::Kind::preferences,
                                          home + "/Library/Preferences/" + *entry.bundleIdentifier + ".plist"},
                                         {skarbo::ReviewItem::Kind::logs, home + "/Library/Logs/" + *entry.bundleIdentifier}}) {
            FropHistoryEntry::Item item;
            item.originalPath = path;
            item.kind = kind;
            item.outcome = Outcome::moved;
            const std::uint64_t inode = 1000000u + static_cast<std::uint64_t>(n) * 5u + entry.items.size();
            item.trashPath = home + "/.local/share/Trash/files/" + std::to_string(inode);
            item.trashStamp = skarbo::FileStamp{66306, inode, 0040000, 0};
            entry.items.push_back(std::move(item));
        }
        skarbo::bench::writeEntryFile(folder, entry);
    }
}

struct Measure {
    double wall = 1e30;  // best of the rounds
    double cpu = 1e30;
    void fold(double w, double c) {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

// `skarbo-cli restore` of the whole frop of `fropped`, its output thrown
// away; with `dryRun`, the lookup of the entry, its plan and every check,
// without the recovery of stopped runs or the journal. False when the run
// failed, or did not leave every item back (or, dry, every item in the
// Trash).
bool timeRestore(const FroppedHome& fropped, Measure& measure, bool dryRun = false) {
    skarbo::bench::ProgramSetup setup;
    setup.environment = environmentOf(fropped.home);
    setup.quiet = true;
    const auto run = skarbo::bench::runProgram(
        {SKARBO_CLI, "restore", fropped.entry.id.toString(), dryRun ? "--dry-run" : "--yes"}, setup);
    if (run.status != 0 || fropped.allBack() == dryRun) return false;
    measure.fold(run.wallSeconds, run.cpuSeconds);
    return true;
}

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The floor: each item renamed back and its information file removed.
bool timeFloor(const FroppedHome& fropped, Measure& measure) {
    std::vector<std::pair<std::string, std::string>> moves;  // from, to
    std::vector<std::string> infoFiles;
    for (const auto& item : fropped.entry.items) {
        if (!item.trashPath || !item.trashInfoPath) return false;
        moves.emplace_back(*item.trashPath, item.originalPath);
        infoFiles.push_back(*item.trashInfoPath);
    }
    const double cpu = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (std::rename(moves[i].first.c_str(), moves[i].second.c_str()) != 0) return false;
        if (::unlink(infoFiles[i].c_str()) != 0) return false;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    measure.fold(wall.count(), processCpuSeconds() - cpu);
    return fropped.allBack();
}

void print(const char* what, int items, const Measure& m) {
    std::printf("  %-34s %8.1f ms (%.3f ms per item), cpu %8.1f ms (%.3f ms per item)\n", what, m.wall * 1000.0,
                m.wall * 1000.0 / items, m.cpu * 1000.0, m.cpu * 1000.0 / items);
}

}  // namespace

int main(int argc, char** argv) {
    const int filler = argc > 1 ? std::atoi(argv[1]) : 100000;

    Measure restore[std::size(kSizes)];
    Measure floor[std::size(kSizes)];
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t size = 0; size < std::size(kSizes); ++size) {
            const int items = kSizes[size];
            {
                const FroppedHome fropped(items);
                if (!timeRestore(fropped, restore[size])) {
                    std::fprintf(stderr, "restore_items: skarbo-cli restore of %d items did not put them all back\n",
                                 items);
                    return 1;
                }
            }
            const FroppedHome fropped(items);
            if (!timeFloor(fropped, floor[size])) {
                std::fprintf(stderr, "restore_items: the floor could not put back %d items\n", items);
                return 1;
            }
        }
    }
    std::printf("restore_items: best of %d rounds\n", kRounds);
    for (std::size_t size = 0; size < std::size(kSizes); ++size) {
        std::printf("%d items:\n", kSizes[size]);
        print("skarbo-cli restore", kSizes[size], restore[size]);
        print("floor (rename back, unlink info)", kSizes[size], floor[size]);
    }
    const auto perItem = [&](const Measure& m, std::size_t size, bool cpu) { return (cpu ? m.cpu : m.wall) / kSizes[size]; };
    std::printf("restore per item at 2000 / at 50: time %.2f, cpu %.2f (target <= 1.2)\n",
                perItem(restore[2], 2, false) / perItem(restore[0], 0, false),
                perItem(restore[2], 2, true) / perItem(restore[0], 0, true));
    std::printf("restore(500) / floor(500): time %.2f, cpu %.2f (target <= 3)\n", restore[1].wall / floor[1].wall,
                restore[1].cpu / floor[1].cpu);

    if (filler <= 0) return 0;
    // The same restore of 50 items, alone in its history and among `filler`
    // other entries; each side on a fresh home in each round. The other
    // entries are written once, and their folder becomes the history folder
    // of each round's home for the length of its restore.
    Measure alone;
    Measure among;
    Measure dryAlone;
    Measure dryAmong;
    fx::TempDir spare;
    const std::string fillerFolder = spare / "History";
    fx::makeFolders(fillerFolder);
    const auto start = std::chrono::steady_clock::now();
    writeFiller(fillerFolder, filler);
    const double building = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int round = 0; round < kFillerRounds; ++round) {
        {
            const FroppedHome fropped(50);
            if (!timeRestore(fropped, dryAlone, /*dryRun=*/true) || !timeRestore(fropped, alone)) return 1;
        }
        const FroppedHome fropped(50);
        const std::string history = historyFolder(fropped.home);
        const std::string name = fropped.entry.id.toString() + ".json";
        std::error_code error;
        std::filesystem::rename(history + "/" + name, fillerFolder + "/" + name, error);
        // The History's hidden index goes with the entry, so the restore
        // finds the History as a frop leaves it, not one it must read
        // whole to index.
        std::vector<std::string> hidden;
        for (const auto& file : std::filesystem::directory_iterator(history))
            if (file.path().filename().string().starts_with('.')) hidden.push_back(file.path().filename().string());
        for (const auto& index : hidden) {
            if (error) break;
            std::filesystem::remove_all(fillerFolder + "/" + index, error);
            if (!error) std::filesystem::rename(history + "/" + index, fillerFolder + "/" + index, error);
        }
        if (!error) std::filesystem::remove(history, error);
        if (!error) std::filesystem::rename(fillerFolder, history, error);
        if (error) {
            std::fprintf(stderr, "restore_items: the other entries could not be moved in: %s\n", error.message().c_str());
            return 1;
        }
        const bool restored = timeRestore(fropped, dryAmong, /*dryRun=*/true) && timeRestore(fropped, among);
        std::filesystem::rename(history, fillerFolder, error);
        if (!error) std::filesystem::remove(fillerFolder + "/" + name, error);
        if (!restored || error || countEntries(fillerFolder) != static_cast<std::size_t>(filler)) {
            std::fprintf(stderr, "restore_items: the restore among %d entries did not put every item back\n", filler);
            return 1;
        }
    }
    std::printf("50 items, best of %d rounds (%d other entries written in %.1f s):\n", kFillerRounds, filler,
                building);
    const auto line = [&](const char* what, const Measure& m) {
        std::printf("  %-40s %8.1f ms, cpu %8.1f ms\n", what, m.wall * 1000.0, m.cpu * 1000.0);
    };
    line("restore, the history holds only it", alone);
    line("restore among the other entries", among);
    line("restore --dry-run, only it", dryAlone);
    line("restore --dry-run among the other entries", dryAmong);
    std::printf("restore(50, %d other entries) / restore(50, alone): time %.2f, cpu %.2f (target <= 1.2)\n", filler,
                among.wall / alone.wall, among.cpu / alone.cpu);
    std::printf("restore --dry-run(50, %d other entries) / alone: time %.2f, cpu %.2f (the lookup and the plan; the "
                "recovery of stopped runs is left out)\n",
                filler, dryAmong.wall / dryAlone.wall, dryAmong.cpu / dryAlone.cpu);
    return 0;
}
