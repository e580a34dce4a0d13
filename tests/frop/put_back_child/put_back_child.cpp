// The put back that the put-back test kills. It puts back every item of the
// newest entry of the history of $HOME, and kills itself with SIGKILL right
// after the Nth item was renamed back, before the entry is saved, so that no
// clean-up of any kind runs:
//
//   put_back_child after-rename N
//
// Prints the number of items put back when it runs to the end.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frop/put_back.h"

int main(int argc, char** argv) {
    using namespace skarbo;
    if (argc != 3 || std::string(argv[1]) != "after-rename") {
        std::fprintf(stderr, "usage: put_back_child after-rename N\n");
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
    const PutBackListener dieAfterNthRename = [&](const std::string&) {
        if (++renames == at) {
            std::raise(SIGKILL);
            std::_Exit(99);  // never reached
        }
    };
    const PutBackResult result = PutBack::run(snapshot.entries.front(), history, {}, dieAfterNthRename);
    std::printf("%zu put back, %zu failed\n", result.putBack.size(), result.failures.size());
    return result.failures.empty() ? 0 : 1;
}
