// Time of a frop per item: one application with 50 small items in a
// temporary home, scanned, then moved with AppTrash::move to the real Trash
// with the real history journal (two durable saves per item). Best of
// several rounds, each on a fresh home. When trash-cli is installed, the same
// 50 items are also put in the Trash with one trash-put call, for a ratio on
// the same data in the same run.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"
#include "trash/app_trash.h"
#include "trash/frop_history.h"

namespace {

namespace fx = skarbo::testing;

constexpr int kItems = 50;
constexpr int kRounds = 5;

// Builds the application and its related items in `home`; returns the bundle.
std::string buildApp(const fx::TempHome& home) {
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
    for (int i = 0; i < kItems - 9; ++i) {
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "%08X-0000-4000-8000-%012X", i, i * 7919);
        fx::writeSizedFile(lib + "Preferences/ByHost/" + id + "." + uuid + ".plist", 300);
    }
    return bundle;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string trashPut() {
    for (const char* path : {"/usr/bin/trash-put", "/usr/local/bin/trash-put"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// Runs `program` with `args` in this process's environment; true when it exited with 0.
bool run(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> strings = {program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    using namespace skarbo;
    double best = 1e30;
    double bestTrashPut = 1e30;
    const std::string trashPutPath = trashPut();

    for (int round = 0; round < kRounds; ++round) {
        {
            fx::TempHome home;
            fx::ScopedEnv homeVariable("HOME", home.path());
            fx::ScopedEnv dataHome("XDG_DATA_HOME", home / ".local/share");
            const std::string bundle = buildApp(home);
            const UninstallReview review = UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
            if (review.items.size() != kItems) {
                std::fprintf(stderr, "frop_items: the scan found %zu items, not %d\n", review.items.size(), kItems);
                return 1;
            }
            const auto start = std::chrono::steady_clock::now();
            const TrashResult result = AppTrash::move(review.items, review.app, FropHistory());
            const double elapsed = secondsSince(start);
            if (result.moved.size() != review.items.size()) {
                std::fprintf(stderr, "frop_items: only %zu of %d items moved\n", result.moved.size(), kItems);
                return 1;
            }
            best = std::min(best, elapsed);
        }
        if (!trashPutPath.empty()) {
            fx::TempHome home;
            fx::ScopedEnv homeVariable("HOME", home.path());
            fx::ScopedEnv dataHome("XDG_DATA_HOME", home / ".local/share");
            const std::string bundle = buildApp(home);
            const UninstallReview review = UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
            std::vector<std::string> paths;
            for (const auto& item : review.items) paths.push_back(item.url);
            const auto start = std::chrono::steady_clock::now();
            if (!run(trashPutPath, paths)) {
                std::fprintf(stderr, "frop_items: trash-put failed\n");
                return 1;
            }
            bestTrashPut = std::min(bestTrashPut, secondsSince(start));
        }
    }

    const double perItem = best * 1000.0 / kItems;
    std::printf("frop_items: %d items, best of %d rounds: %.3f ms per item (%.1f ms for the frop)\n", kItems, kRounds,
                perItem, best * 1000.0);
    if (!trashPutPath.empty()) {
        const double referencePerItem = bestTrashPut * 1000.0 / kItems;
        std::printf("trash-put (one call, no journal): %.3f ms per item; ratio frop/trash-put: %.2f\n",
                    referencePerItem, perItem / referencePerItem);
    } else {
        std::printf("trash-put is not installed: no ratio\n");
    }
    return 0;
}
