// Loading the history against `jq -s length` over the same 10,000 entry
// files (5 items each), warm cache, best of several runs each. Both parse
// every file in full; the store also checks and sorts every entry. Wall time
// and CPU time are both reported: on a busy machine the CPU ratio is the
// steadier of the two.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "trash/frop_history.h"

namespace {

skarbo::FropHistoryEntry benchEntry(int n) {
    using skarbo::ReviewItem;
    using Outcome = skarbo::FropHistoryEntry::Item::Outcome;
    skarbo::FropHistoryEntry entry;
    entry.id = skarbo::Uuid::random();
    entry.date = 700000000.0 + n * 61.25;
    entry.appName = "Application " + std::to_string(n);
    entry.bundleIdentifier = "com.example.application" + std::to_string(n);
    const std::string home = "/Users/someone";
    const std::string app = entry.appName + ".app";
    const std::pair<ReviewItem::Kind, std::string> items[] = {
        {ReviewItem::Kind::application, home + "/Applications/" + app},
        {ReviewItem::Kind::support, home + "/Library/Application Support/" + *entry.bundleIdentifier},
        {ReviewItem::Kind::caches, home + "/Library/Caches/" + *entry.bundleIdentifier},
        {ReviewItem::Kind::preferences, home + "/Library/Preferences/" + *entry.bundleIdentifier + ".plist"},
        {ReviewItem::Kind::savedState, home + "/Library/Saved Application State/" + *entry.bundleIdentifier + ".savedState"},
    };
    std::uint64_t inode = 1000000u + static_cast<std::uint64_t>(n) * 5u;
    for (const auto& [kind, path] : items) {
        skarbo::FropHistoryEntry::Item item;
        item.originalPath = path;
        item.kind = kind;
        item.match = n % 3 == 0 ? ReviewItem::Match::name : ReviewItem::Match::bundle;
        if (inode % 7 == 0) {
            item.outcome = Outcome::failed;
            item.errorMessage = "This item changed after the scan. Scan the app again to review it.";
        } else {
            item.outcome = Outcome::moved;
            item.trashPath = home + "/.local/share/Trash/files/" + std::to_string(inode);
            item.trashStamp = skarbo::FileStamp{66306, inode, 0040000, 0};
        }
        ++inode;
        entry.items.push_back(std::move(item));
    }
    return entry;
}

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// User and system time of the children that have been waited for.
double childrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Best-of-N CPU time of `work`, read from `clock`.
double bestCpu(int runs, double (*clock)(), const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = clock();
        work();
        best = std::min(best, clock() - start);
    }
    return best;
}

}  // namespace

int main() {
    using namespace skarbo;
    constexpr int kEntries = 10000;
    testing::TempDir dir;
    const FropHistory history(dir / "History");
    history.save(benchEntry(0));  // the folder as the store makes it
    for (int n = 1; n < kEntries; ++n) {
        // Written directly: a durable save per file would only slow the set-up.
        const FropHistoryEntry entry = benchEntry(n);
        testing::writeFile(history.directory + "/" + entry.id.toString() + ".json", encodeHistoryEntry(entry));
    }

    FropHistory::Snapshot snapshot;
    const double ours = bench::bestTime(5, [&] { snapshot = history.load(); });
    const std::string jq = "cd " + bench::quoted(history.directory) + " && jq -s length *.json";
    std::string counted;
    const double reference = bench::bestTime(5, [&] { counted = bench::capture(jq); });

    const double oursCpu = bestCpu(5, processCpuSeconds, [&] { snapshot = history.load(); });
    const double referenceCpu = bestCpu(5, childrenCpuSeconds, [&] { counted = bench::capture(jq); });

    std::printf("entries: %d, loaded %zu (unreadable %lld), jq counted %s", kEntries, snapshot.entries.size(),
                static_cast<long long>(snapshot.unreadableCount), counted.c_str());
    std::printf("wall: history load %.2f ms, jq %.2f ms, ratio %.2f (target at most 0.5)\n", ours * 1e3,
                reference * 1e3, ours / reference);
    std::printf("cpu:  history load %.2f ms, jq %.2f ms, ratio %.2f\n", oursCpu * 1e3, referenceCpu * 1e3,
                oursCpu / referenceCpu);
    const bool agree = snapshot.entries.size() == kEntries && snapshot.unreadableCount == 0 &&
                       std::stoi(counted.empty() ? "0" : counted) == kEntries;
    return agree ? 0 : 1;
}
