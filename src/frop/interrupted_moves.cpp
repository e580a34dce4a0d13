#include "frop/interrupted_moves.h"

#include "host/trash/trash_info.h"

namespace skarbo {

void recoverInterruptedMoves(const FropHistory& history) {
    for (const auto& item : history.interruptedMoves())
        if (item.trashInfoPath) host::removeUnusedTrashInfo(*item.trashInfoPath, item.originalPath);
}

}  // namespace skarbo
