// The History window's model over 10,000, 100,000 and 300,000 history
// entries of 5 items, in this process: the time until the first rows are
// shown, until the whole list is, the memory the model holds per entry
// (resident growth, and the growth of the peak), the longest time the
// interface thread went without turning its event loop meanwhile, and the
// latency of search keystrokes. The reference, on the same files in the same
// run, is what the window did before: the store's load of every entry
// whole, and the search over those entries.
//
// The entry files are written once, for the largest size; the smaller
// histories are folders of hard links to the first of them.
#include <malloc.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "frop/frop_history.h"
#include "history_entries.h"
#include "frop/history_search.h"
#include "ui/history/frop_history_model.h"

namespace {

using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;

// Writes `count` entry files into `folder` and returns their names.
std::vector<std::string> writeEntries(const std::string& folder, int count) {
    skarbo::testing::makeFolders(folder);
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) {
        names.push_back(skarbo::bench::writeEntryFile(folder, skarbo::bench::benchEntry(n)));
    }
    return names;
}

// Resident and peak resident memory of this process, in kilobytes.
std::pair<long, long> memoryKilobytes() {
    std::ifstream status("/proc/self/status");
    long resident = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) resident = std::stol(line.substr(6));
        if (line.starts_with("VmHWM:")) peak = std::stol(line.substr(6));
    }
    return {resident, peak};
}

// Forgets the peak so far, so that the next one is this run's.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The longest time between two turns of the event loop while it runs: a
// timer that fires as often as it can notes the gaps.
class StallWatch {
public:
    StallWatch() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        });
    }
    void start() {
        longest_ = 0;
        last_ = std::chrono::steady_clock::now();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return longest_;
    }

private:
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    double longest_ = 0;
};

// Turns the event loop until `done` or the time runs out.
template <typename Done>
bool waitFor(Done done, double limitSeconds = 600) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (seconds(start) > limitSeconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Figures {
    double firstRows = 0, loaded = 0, loadStall = 0;
    double kbPerEntry = 0, peakKbPerEntry = 0;
    double search = 0, searchStall = 0;  // the slowest keystroke of the series
};

// Keystrokes as a user types them: each is the query so far.
const std::vector<QString> kKeystrokes = {"c", "ca", "cac", "cach", "caches/com.example.application4217",
                                          "9", "99", "999", "saved"};

Figures measureModel(const std::string& folder, long entries) {
    Figures figures;
    resetPeak();
    const auto [before, peakBefore] = memoryKilobytes();
    (void)peakBefore;
    StallWatch stalls;
    {
        skarbo::FropHistoryModel model;
        model.setFolder(QString::fromStdString(folder));
        bool loaded = false;
        bool shown = false;
        QObject::connect(&model, &skarbo::FropHistoryModel::loaded, [&] { loaded = true; });
        const auto start = std::chrono::steady_clock::now();
        QObject::connect(&model, &skarbo::FropHistoryModel::visibleChanged, [&] {
            if (!shown && model.hasVisibleEntries()) {
                shown = true;
                figures.firstRows = seconds(start);
            }
        });
        stalls.start();
        model.setActive(true);
        if (!waitFor([&] { return loaded; })) std::printf("the load did not end\n");
        figures.loaded = seconds(start);
        figures.loadStall = stalls.stop();
        malloc_trim(0);
        const auto [after, peak] = memoryKilobytes();
        figures.kbPerEntry = static_cast<double>(after - before) / static_cast<double>(entries);
        figures.peakKbPerEntry = static_cast<double>(peak - before) / static_cast<double>(entries);

        for (const QString& query : kKeystrokes) {
            bool searched = false;
            const auto connection =
                QObject::connect(&model, &skarbo::FropHistoryModel::searched, [&] { searched = true; });
            stalls.start();
            const auto typed = std::chrono::steady_clock::now();
            model.setQuery(query);
            waitFor([&] { return searched; });
            figures.search = std::max(figures.search, seconds(typed));
            figures.searchStall = std::max(figures.searchStall, stalls.stop());
            QObject::disconnect(connection);
        }
        model.setActive(false);
    }
    return figures;
}

struct Reference {
    double load = 0, kbPerEntry = 0, search = 0;
};

// The store's load of every entry, and its search for one query.
Reference measureReference(const std::string& folder, long entries, bool withSearch) {
    Reference reference;
    malloc_trim(0);
    const long before = memoryKilobytes().first;
    const auto start = std::chrono::steady_clock::now();
    const auto snapshot = skarbo::FropHistory(folder).load();
    reference.load = seconds(start);
    reference.kbPerEntry = static_cast<double>(memoryKilobytes().first - before) / static_cast<double>(entries);
    if (withSearch) {
        const auto searched = std::chrono::steady_clock::now();
        const auto found = skarbo::searchHistory(snapshot.entries, "caches/com.example.application4217");
        reference.search = seconds(searched);
        if (found.empty()) std::printf("the reference search found nothing\n");
    }
    return reference;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A smaller set of sizes for a quick look: history_window 1000 5000
    std::vector<long> sizes = {10000, 100000, 300000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::stol(argv[i]));
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    skarbo::testing::TempDir dir;
    const std::string all = dir / "all";
    const auto built = std::chrono::steady_clock::now();
    const std::vector<std::string> names = writeEntries(all, static_cast<int>(sizes.back()));
    std::printf("%ld entries of 5 items written in %.1f s\n", sizes.back(), seconds(built));

    bool met = true;
    for (const long size : sizes) {
        std::string folder = all;
        if (size < sizes.back()) {
            folder = dir / ("first" + std::to_string(size));
            skarbo::testing::makeFolders(folder);
            for (long n = 0; n < size; ++n)
                if (::link((all + "/" + names[static_cast<std::size_t>(n)]).c_str(),
                           (folder + "/" + names[static_cast<std::size_t>(n)]).c_str()) != 0) {
                    std::perror("link");
                    return 2;
                }
        }
        const Figures ours = measureModel(folder, size);
        // The old search takes seconds a query at these sizes: one query.
        const Reference reference = measureReference(folder, size, size <= 100000);
        std::printf("%ld entries:\n", size);
        std::printf("  first rows %6.3f s, whole list %6.2f s (store's load %6.2f s, ratio %.2f), longest interface "
                    "stall %.3f s%s\n",
                    ours.firstRows, ours.loaded, reference.load, ours.loaded / reference.load, ours.loadStall,
                    size == 100000 ? "  (target: first rows at most 1 s)" : "");
        std::printf("  memory %5.2f KB per entry, peak %5.2f KB (store's snapshot %5.2f KB, ratio %.2f)%s\n",
                    ours.kbPerEntry, ours.peakKbPerEntry, reference.kbPerEntry, ours.kbPerEntry / reference.kbPerEntry,
                    size == 100000 ? "  (target: at most 3 KB)" : "");
        if (reference.search > 0)
            std::printf("  slowest of %zu keystrokes %6.3f s (store's search of one %6.2f s, ratio %.3f), longest "
                        "interface stall %.3f s%s\n",
                        kKeystrokes.size(), ours.search, reference.search, ours.search / reference.search,
                        ours.searchStall, size == 100000 ? "  (target: at most 0.1 s)" : "");
        else
            std::printf("  slowest of %zu keystrokes %6.3f s, longest interface stall %.3f s\n", kKeystrokes.size(),
                        ours.search, ours.searchStall);
        if (size == 100000)
            met = met && ours.firstRows <= 1.0 && ours.peakKbPerEntry <= 3.0 && ours.kbPerEntry <= 3.0 &&
                  ours.search <= 0.1;
    }
    std::printf("targets at 100,000 entries %s\n", met ? "met" : "not met");
    return 0;
}
