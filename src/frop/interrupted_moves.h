#pragma once
// Recovery from runs stopped inside an item's move (a kill, a power cut).
// A run reserves the item's information file in the Trash and journals its
// name before the item moves; stopped before the rename, it leaves a Trash
// entry for an item that is still in place, which the desktop would list
// and could even "restore" over the item.
#include "frop/frop_history.h"

namespace skarbo {

// Puts right what interrupted runs of `history` left, in the entries no
// running run holds (by their locks, history_journal.h): removes the Trash
// information files reserved for items that never moved (one whose item did
// move, or that no longer names the item, stays); records as moved, with
// what the disk shows, an item whose information file and Trash entry both
// exist; and removes the information file a put back stopped before
// removing, when the item is back in place. Done before every frop and
// every put back; what cannot be read or removed is passed over, as nothing
// of the new run depends on it.
void recoverInterruptedMoves(const FropHistory& history);

}  // namespace skarbo
