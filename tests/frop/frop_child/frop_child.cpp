// The frop that the crash-consistency test kills. It scans the application
// at argv[1] in the home of $HOME and frops every item of the review to the
// real Trash with the real history, then kills itself with SIGKILL at the
// chosen moment, so that no clean-up of any kind runs:
//
//   frop_child BUNDLE save N          right after the Nth history save reached the disk
//   frop_child BUNDLE inside-save N   when the Nth history save is written aside, before its rename
//   frop_child BUNDLE before-move N   when the Nth item is handed to the Trash
//   frop_child BUNDLE before-rename N when the Nth item's information file is
//                                     in the Trash, just before its rename
//   frop_child BUNDLE after-move N    right after the Nth item was renamed into the Trash
//   frop_child BUNDLE recover-before-rename N
//                                     not at all, but when the Nth item's information file
//                                     is in the Trash, just before its rename, runs the
//                                     recovery another frop starting then would run
//   frop_child BUNDLE none 0          not at all
//
// Any further arguments are paths the Trash refuses. Prints the number of
// saves and moves when it runs to the end.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "host/storage/atomic_write_seams.h"
#include "host/system/environment.h"
#include "frop/app_trash.h"
#include "frop/frop_history.h"
#include "frop/interrupted_moves.h"

namespace {

void die() {
    std::raise(SIGKILL);
    std::_Exit(99);  // never reached
}

}  // namespace

int main(int argc, char** argv) {
    using namespace skarbo;
    if (argc < 4) {
        std::fprintf(stderr, "usage: frop_child BUNDLE MODE N [REFUSED...]\n");
        return 64;
    }
    const std::string bundle = argv[1];
    const std::string mode = argv[2];
    const int at = std::stoi(argv[3]);
    const std::vector<std::string> refused(argv + 4, argv + argc);

    UninstallReview review;
    try {
        review = UninstallScanner(host::homeFolder(), host::ownBundleLocation()).scan(bundle);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scan failed: %s\n", error.what());
        return 65;
    }

    int saves = 0;
    int moves = 0;
    const HistorySaveListener countSaves = [&](const FropHistoryEntry&) {
        if (++saves == at && mode == "save") die();
    };
    FropHistorySeams historySeams;
    historySeams.writeFault = [&](host::AtomicWriteStep step) {
        if (step == host::AtomicWriteStep::rename && saves + 1 == at && mode == "inside-save") die();
        return 0;
    };
    // The items are handed to the Trash a batch at a time and renamed
    // after: each is known by the number it was handed over with.
    std::map<std::string, int> handed;
    AppTrashSeams seams;
    seams.refuse = [&](const std::string& path) -> std::optional<std::string> {
        handed[path] = ++moves;
        if (moves == at && mode == "before-move") die();
        if (std::find(refused.begin(), refused.end(), path) != refused.end()) return "refused for the test";
        return std::nullopt;
    };
    seams.beforeRename = [&](const std::string& path) {
        if (handed[path] == at && mode == "before-rename") die();
        if (handed[path] == at && mode == "recover-before-rename") recoverInterruptedMoves(FropHistory());
    };
    seams.afterRename = [&](const std::string& path, std::optional<std::string>&) {
        if (handed[path] == at && mode == "after-move") die();
    };

    const FropHistory history(FropHistory::defaultDirectory(), countSaves, historySeams);
    const TrashResult result = AppTrash::move(review.items, review.app, history, seams);
    std::printf("%d saves, %d moves, %zu moved, %zu failed, %zu skipped\n", saves, moves, result.moved.size(),
                result.failures.size(), result.skipped.size());
    return result.historyError ? 1 : 0;
}
