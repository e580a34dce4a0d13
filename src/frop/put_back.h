#pragma once
// Undoing a frop: putting its items back from the Trash where they came
// from, the application bundle last so that the application never starts
// without its data. Whether an item is back is read from the disk, not from
// the history: the rename keeps the item's device and inode, so an item is
// back when its original location holds the object the Trash held. A run
// stopped between a rename and the save that follows it loses nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frop/frop_history.h"

namespace skarbo {

// Where an item of a history entry is now, as the disk tells it.
enum class PutBackState {
    notMoved,  // the frop never moved it (failed, skipped, or unconfirmed)
    inTrash,   // still in the Trash as the frop left it: it can be put back
    putBack,   // back at its original location
    gone,      // moved, but neither in the Trash nor back (emptied, moved on)
};

// "notMoved", "inTrash", "putBack", "gone": the names skarbo-cli prints.
std::string_view storedString(PutBackState state);
// "Put back" for an item that is back; nothing for the other states, whose
// result text is the outcome's.
std::optional<std::string> putBackResultText(PutBackState state);

// Examines the item's Trash location and its original location.
PutBackState putBackState(const FropHistoryEntry::Item& item);

struct PutBackResult {
    struct Failure {
        std::string path;    // the item's original location
        std::string reason;  // the message shown to the user
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    std::vector<std::string> putBack;  // original locations, in the order they were put back
    std::vector<Failure> failures;     // in the order they were attempted
    // A save of the entry failed after some item was put back: the items are
    // back all the same (the state says so); only their dates are not kept.
    std::optional<std::string> historyError;
};

// Called with an item's original location as soon as the item is back
// there, before the entry is saved: how a caller reports each item as it
// goes.
using PutBackListener = std::function<void(const std::string& originalPath)>;

namespace PutBack {

// The items of `entry` to put back, in the order they go: the items named
// in `only` (original locations), or when it is empty every item in the
// Trash; related items first in the entry's order, the bundle last.
std::vector<FropHistoryEntry::Item> plan(const FropHistoryEntry& entry, const std::vector<std::string>& only = {});

// Puts back the planned items of the entry whose id is `entry.id`, saving
// the entry with each item's putBackDate after its rename. An item named in
// `only` that is not in the Trash fails with the reason. Never throws.
PutBackResult run(const FropHistoryEntry& entry, const FropHistory& history,
                  const std::vector<std::string>& only = {}, const PutBackListener& onPutBack = {});

}  // namespace PutBack

}  // namespace skarbo
