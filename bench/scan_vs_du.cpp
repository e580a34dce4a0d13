// Whole programs on both sides: `skarbo-cli scan <bundle>` against
// `du -s --apparent-size -B1` over the paths the scan reports, both spawned
// directly (no shell) with their output sent to /dev/null, taken in turns,
// best of several runs, warm cache. Three worlds:
//   - a small application with ten items in its Library (11 items with the
//     bundle), where start-up is most of the work;
//   - an application with an item in every row of the location table in its
//     Library, its bundle 1,000 files in deep folders;
//   - its bundle holds a deep tree sized so that the bundle and the Library
//     items together make 17,000 entries, inside the scan's budget of 18,000,
//     so that every Library item is walked as well.
// Start-up alone is shown too: `skarbo-cli --version` against `du --version`.
// Before timing, the sizes skarbo-cli reports are checked against find's
// rule (every entry that is neither a folder nor a link, links not followed).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/size_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace skarbo;

constexpr const char* kDu = "du";

struct World {
    const char* title;
    double target;
    int runs;
    std::size_t items;  // what the scan must report
};

// Entries below `path` (the path itself not counted), links not followed.
long long entriesBelow(const std::string& path) {
    if (!fs::is_directory(fs::symlink_status(path))) return 0;
    long long count = 0;
    for (auto it = fs::recursive_directory_iterator(path); it != fs::recursive_directory_iterator(); ++it) ++count;
    return count;
}

// skarbo-cli's review of the bundle, as JSON; a discarded value when it failed.
nlohmann::json scanDocument(const testing::TempHome& home, const std::string& bundle) {
    std::string json;
    bench::ProgramSetup setup;
    setup.environment = {"HOME=" + home.path()};
    setup.output = &json;
    const auto run = bench::runProgram({SKARBO_CLI, "scan", "--json", bundle}, setup);
    if (run.status != 0)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_discarded() && !document.contains("items"))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return document;
}

// Entries a scan walks: everything below each of its folder items.
long long entriesWalked(const nlohmann::json& document) {
    long long entries = 0;
    for (const auto& item : document["items"]) entries += entriesBelow(item["path"].get<std::string>());
    return entries;
}

// Times one world; false when skarbo-cli's result is not what it must be.
bool run(const World& world, const testing::TempHome& home, const std::string& bundle) {
    const std::vector<std::string> environment = {"HOME=" + home.path()};
    const auto document = scanDocument(home, bundle);
    if (document.is_discarded()) {
        std::printf("%s: skarbo-cli scan --json failed\n", world.title);
        return false;
    }

    std::vector<std::string> du = {kDu, "-s", "--apparent-size", "-B1"};
    bool sizesAgree = true;
    const long long entries = entriesWalked(document);
    for (const auto& item : document["items"]) {
        const std::string path = item["path"];
        du.push_back(path);
        const auto expected = fs::is_directory(fs::symlink_status(path)) ? testing::treeBytes(path)
                                                                          : static_cast<std::int64_t>(fs::file_size(path));
        if (item["sizeIsPartial"].get<bool>() || item["bytes"].get<std::int64_t>() != expected) {
            std::printf("%s: %s measured %lld%s, find's rule gives %lld\n", world.title, path.c_str(),
                        item["bytes"].get<long long>(), item["sizeIsPartial"].get<bool>() ? " (partial)" : "",
                        static_cast<long long>(expected));
            sizesAgree = false;
        }
    }
    const std::size_t items = document["items"].size();

    // Wall time decides; the CPU time of each program (user and system, as
    // its parent sees it) is shown beside it, being the steadier of the two
    // when other work shares the machine.
    double cpu[2] = {1e30, 1e30};
    const std::vector<std::vector<std::string>> programs = {{SKARBO_CLI, "scan", bundle}, du};
    std::vector<std::function<void()>> sides;
    for (std::size_t i = 0; i < programs.size(); ++i)
        sides.push_back([&, i] {
            bench::ProgramSetup setup;
            if (i == 0) setup.environment = environment;
            const auto run = bench::runProgram(programs[i], setup);
            cpu[i] = std::min(cpu[i], run.cpuSeconds);
        });
    const auto best = bench::bestTimesInTurns(world.runs, sides);
    const double ratio = best[0] / best[1];
    std::printf("%s: %zu items (expected %zu), %lld entries walked, sizes %s\n", world.title, items, world.items,
                entries, sizesAgree ? "equal to find's" : "DIFFER");
    std::printf("  wall: skarbo-cli scan %.2f ms, du %.2f ms, ratio %.2f (target %.1f at most: %s)\n", best[0] * 1e3,
                best[1] * 1e3, ratio, world.target, ratio <= world.target ? "met" : "MISSED");
    std::printf("  cpu:  skarbo-cli scan %.2f ms, du %.2f ms, ratio %.2f\n", cpu[0] * 1e3, cpu[1] * 1e3,
                cpu[0] / cpu[1]);
    return sizesAgree && items == world.items && entries <= SizeReader::kScanBudget;
}

// "Bench" with ten small items in its Library, found through its bundle
// identifier and its name: what a scan of an ordinary small application
// finds. Returns the bundle's path.
std::string buildSmallWorld(const testing::TempHome& home) {
    const std::string bundle = bench::buildBenchBundle(home);
    const std::string lib = home.library();
    const std::string id = "com.example.Bench";
    for (const std::string& folder : {"Application Support/" + id, "Caches/" + id, "Containers/" + id,
                                      "HTTPStorages/" + id, std::string("Logs/Bench"), "Saved Application State/" + id + ".savedState"})
        bench::buildTree(lib + "/" + folder, 12);
    for (const std::string& file : {"Preferences/" + id + ".plist", "Preferences/" + id + ".plist.lockfile",
                                   "Cookies/" + id + ".binarycookies",
                                   "Preferences/ByHost/" + id + ".0A1B2C3D-0000-1111-2222-333344445555.plist"})
        testing::writeSizedFile(lib + "/" + file, 300);
    return bundle;
}

// Start-up and the shortest command: the version, on both sides.
void runVersions() {
    double cpu[2] = {1e30, 1e30};
    const std::vector<std::vector<std::string>> programs = {{SKARBO_CLI, "--version"}, {kDu, "--version"}};
    std::vector<std::function<void()>> sides;
    for (std::size_t i = 0; i < programs.size(); ++i)
        sides.push_back([&, i] { cpu[i] = std::min(cpu[i], bench::runProgram(programs[i]).cpuSeconds); });
    const auto best = bench::bestTimesInTurns(40, sides);
    std::printf("start-up: skarbo-cli --version %.2f ms (cpu %.2f ms), du --version %.2f ms (cpu %.2f ms), "
                "ratio %.2f (no target)\n",
                best[0] * 1e3, cpu[0] * 1e3, best[1] * 1e3, cpu[1] * 1e3, best[0] / best[1]);
}

}  // namespace

int main() {
    bool ok = true;
    runVersions();
    {
        testing::TempHome home;
        const std::string bundle = buildSmallWorld(home);
        ok = run({"small application, 11 items", 1.3, 200, 11}, home, bundle) && ok;
    }
    {
        testing::TempHome home;
        const std::string bundle = bench::buildDeepScanWorld(home, 1000);
        ok = run({"bundle of 1,000 files in deep folders", 1.0, 30, 19}, home, bundle) && ok;
    }
    {
        testing::TempHome home;
        const std::string bundle = bench::buildBenchBundle(home);
        bench::buildLibraryItems(home, "com.example.Bench");
        // The deep tree takes what the Library items and the bundle's own
        // folders leave of 17,000 entries ("Resources" itself is one).
        const auto before = scanDocument(home, bundle);
        if (before.is_discarded()) return 1;
        bench::buildDeepTree(bundle + "/Contents/Resources", 1 << 30,
                             static_cast<int>(17000 - entriesWalked(before) - 1));
        ok = run({"deep tree of 17,000 entries", 0.8, 25, 19}, home, bundle) && ok;
    }
    return ok ? 0 : 1;
}
