// The listing of 200 AppImages (each one's desktop entry, metainfo and
// identifiers read from its SquashFS image, without running it) against a
// loop of `unsquashfs -o OFFSET -cat IMAGE NAME.desktop` that only prints
// the same desktop entries. The listing reads every image afresh each run:
// no catalogue cache is kept across runs. Then, among them, whole programs
// on both sides: `skarbo-cli scan` of one AppImage with leftovers in the four
// XDG base folders against `du -s --apparent-size -B1` over the paths the
// scan reports.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"
#include "support/appimage_builder.h"

int main() {
    using namespace skarbo;
    testing::TempHome home;
    constexpr int kImages = 200;
    const std::string offset = std::to_string(testing::appImageRuntime().size());

    struct Image {
        std::string path;
        std::string desktopName;
    };
    std::vector<Image> images;
    for (int i = 0; i < kImages; ++i) {
        const std::string id = "org.example.Tool" + std::to_string(i);
        const std::string program = "tool-" + std::to_string(i);
        testing::AppImageLayout layout;
        layout.files[id + ".desktop"] = testing::desktopEntry("Tool " + std::to_string(i), program + " %U",
                                                            "X-AppImage-Version=1." + std::to_string(i) + "\n");
        layout.files["usr/share/metainfo/" + id + ".metainfo.xml"] = testing::metainfoXml(id);
        layout.files["tool.png"] = testing::tinyPng();
        layout.files["usr/bin/" + program] = std::string(4096, 'x');
        layout.links[".DirIcon"] = "tool.png";
        images.push_back({testing::makeAppImage(home / ("Applications/Tool_" + std::to_string(i) + ".AppImage"), layout),
                          id + ".desktop"});
    }

    const UninstallScanner scanner =
        UninstallScanner(home.path(), "/nonexistent/Own.app").withApplicationRoots({home / "Applications"});
    // Counted only when the desktop entry was read: the name is its Name=.
    std::size_t listed = 0;
    std::size_t printed = 0;
    bool allRan = true;
    std::string out;
    bench::ProgramSetup setup;
    setup.output = &out;
    setup.quiet = true;
    const auto best = bench::bestTimesInTurns(
        5, {[&] {
                listed = 0;
                for (const auto& app : scanner.installedApps())
                    if (app.format == AppFormat::appImage && app.name.starts_with("Tool ")) ++listed;
            },
            [&] {
                printed = 0;
                for (const auto& image : images) {
                    out.clear();
                    const auto run =
                        bench::runProgram({"unsquashfs", "-o", offset, "-cat", image.path, image.desktopName}, setup);
                    if (run.status != 0) allRan = false;
                    printed += out.empty() ? 0 : 1;
                }
            }});

    std::printf("listed: %zu AppImages (expected %d); unsquashfs printed %zu entries%s\n", listed, kImages, printed,
                allRan ? "" : " (SOME RUNS FAILED)");
    std::printf("listing %.2f ms, unsquashfs loop %.2f ms, ratio %.3f (target 0.5 at most)\n", best[0] * 1e3,
                best[1] * 1e3, best[0] / best[1]);

    // One of them with what it left behind: 3,400 entries in four folders.
    const std::string scanned = images[7].path;
    bench::buildTree(home / ".config/tool-7", 300);
    bench::buildTree(home / ".local/share/org.example.Tool7", 2000);
    bench::buildTree(home / ".cache/tool-7", 1000);
    bench::buildTree(home / ".local/state/tool-7", 100);
    testing::makeFolders(home / "system-data");
    const std::vector<std::string> environment = {
        "HOME=" + home.path(), "XDG_CONFIG_HOME=" + home / ".config", "XDG_DATA_HOME=" + home / ".local/share",
        "XDG_CACHE_HOME=" + home / ".cache", "XDG_STATE_HOME=" + home / ".local/state",
        // No desktop entry of the system claims an item.
        "XDG_DATA_DIRS=" + home / "system-data"};
    std::string json;
    bench::ProgramSetup jsonSetup;
    jsonSetup.environment = environment;
    jsonSetup.output = &json;
    const bool scannedOk = bench::runProgram({SKARBO_CLI, "scan", "--json", scanned}, jsonSetup).status == 0;
    const auto document = nlohmann::json::parse(json, nullptr, false);
    std::vector<std::string> du = {"du", "-s", "--apparent-size", "-B1"};
    if (scannedOk && !document.is_discarded() && document.contains("items"))
        for (const auto& item : document["items"]) du.push_back(item["path"].get<std::string>());
    const std::size_t items = du.size() - 4;

    bench::ProgramSetup scanSetup;
    scanSetup.environment = environment;
    const auto scanBest = bench::bestTimesInTurns(
        20, {[&] { bench::runProgram({SKARBO_CLI, "scan", scanned}, scanSetup); }, [&] { bench::runProgram(du); }});
    std::printf("scan of one AppImage among %d: %zu items (expected 5)\n", kImages, items);
    std::printf("skarbo-cli scan %.2f ms, du %.2f ms, ratio %.2f\n", scanBest[0] * 1e3, scanBest[1] * 1e3,
                scanBest[0] / scanBest[1]);
    return listed == kImages && printed == kImages && allRan && items == 5 ? 0 : 1;
}
