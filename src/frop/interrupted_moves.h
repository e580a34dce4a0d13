#pragma once
// Recovery from runs stopped inside an item's move (a kill, a power cut).
// A run reserves the item's information file in the Trash and journals its
// name before the item moves; stopped before the rename, it leaves a Trash
// entry for an item that is still in place, which the desktop would list
// and could even "restore" over the item.
#include "frop/frop_history.h"

namespace skarbo {

// Removes the Trash information files that interrupted runs of `history`
// reserved for items that never moved; one whose item did move, or that no
// longer names the item, stays. Done before every frop; what cannot be read
// or removed is passed over, as nothing of the new run depends on it.
void recoverInterruptedMoves(const FropHistory& history);

}  // namespace skarbo
