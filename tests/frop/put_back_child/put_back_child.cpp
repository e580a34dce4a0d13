// The put back that the put-back and crash-consistency tests kill. It puts
// back every item of the newest entry of the history of $HOME, and kills
// itself with SIGKILL at the chosen moment of the Nth item, so that no
// clean-up of any kind runs:
//
//   put_back_child before-rename N   after every check, right before the rename
//   put_back_child before-info N     right after the rename, before the information file goes
//   put_back_child after-rename N    once the item is back, before the entry is saved
//   put_back_child none 0            not at all
//
// Prints the number of items put back when it runs to the end.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frop/put_back.h"

namespace {

void die() {
    std::raise(SIGKILL);
    std::_Exit(99);  // never reached
}

}  // namespace

int main(int argc, char** argv) {
    using namespace skarbo;
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "before-rename" && mode != "before-info" && mode != "after-rename" && mode != "none") {
        std::fprintf(stderr, "usage: put_back_child MODE N\n");
        return 64;
    }
    const int at = std::atoi(argv[2]);
    const FropHistory history;
    FropHistory::Snapshot snapshot;
    try {
        snapshot = history.load();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 65;
    }
    if (snapshot.entries.empty()) return 66;

    int renames = 0;
    PutBackSeams seams;
    seams.trash.atRename = [&] {
        if (renames + 1 == at && mode == "before-rename") die();
    };
    seams.trash.afterRename = [&] {
        if (renames + 1 == at && mode == "before-info") die();
    };
    const PutBackListener dieAfterNthRename = [&](const std::string&) {
        if (++renames == at && mode == "after-rename") die();
    };
    const PutBackResult result = PutBack::run(snapshot.entries.front(), history, {}, dieAfterNthRename, seams);
    std::printf("%zu put back, %zu failed\n", result.putBack.size(), result.failures.size());
    if (result.historyError) std::printf("%s\n", result.historyError->c_str());
    return result.failures.empty() && !result.historyError ? 0 : 1;
}
