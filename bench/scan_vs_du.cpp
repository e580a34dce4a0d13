// An end-to-end scan of an application whose bundle holds 18,000 entries and
// whose Library holds an item in every row of the location table, against
// `du -s --apparent-size -B1` over the same paths, warm cache.
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "engine/uninstall_scanner.h"
#include "support/macho_builder.h"

int main() {
    using namespace skarbo;
    testing::TempHome home;
    const std::string id = "com.example.Bench";
    const std::string bundle = testing::makeBundle(home / "Applications", "Bench.app", testing::appInfo("Bench", id));
    bench::buildTree(bundle + "/Contents/Resources", 18000);
    testing::writeExecutable(bundle, "Bench",
                             testing::buildMachO(testing::Arch::arm64, true,
                                                 testing::appGroupEntitlements({"group.com.example.bench"})));

    const std::string lib = home.library();
    const char* folders[] = {"Application Support/" , "Caches/", "Containers/", "Application Scripts/", "Logs/",
                             "WebKit/", "HTTPStorages/"};
    for (const char* folder : folders) bench::buildTree(lib + "/" + folder + id, 120);
    for (const char* name : {"Application Support/Bench", "Caches/Bench", "Logs/Bench",
                             "Group Containers/group.com.example.bench",
                             "Application Scripts/group.com.example.bench"})
        bench::buildTree(lib + "/" + name, 120);
    for (const std::string& file : {"Preferences/" + id + ".plist", "Preferences/" + id + ".plist.lockfile",
                                   "HTTPStorages/" + id + ".binarycookies", "Cookies/" + id + ".binarycookies",
                                   "Preferences/ByHost/" + id + ".0A1B2C3D-0000-1111-2222-333344445555.plist"})
        testing::writeSizedFile(lib + "/" + file, 300);
    bench::buildTree(lib + "/Saved Application State/" + id + ".savedState", 20);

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
