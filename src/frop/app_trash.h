#pragma once
// Carries out a frop: moves the reviewed items to the Trash one at a time,
// the application bundle first, journaling every step in a history entry
// before it happens. Nothing is ever deleted, and nothing is thrown: every
// failure, a failed journal write included, comes back in the result.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "frop/frop_history.h"

namespace skarbo {

struct TrashResult {
    struct Failure {
        ReviewItem item;
        std::string reason;  // the message shown to the user
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    std::vector<ReviewItem> moved;      // in the order they were moved
    std::vector<Failure> failures;      // in the order they were attempted
    std::vector<ReviewItem> skipped;    // never attempted
    std::optional<std::string> historyError;
    // The id of the history entry the run wrote, once its first save
    // reached the disk: what a put back of this frop asks for.
    std::optional<host::Uuid> historyId;
};

// For tests that refuse an item, or stop or disturb a run inside one
// item's move. Each is called with the item's path.
struct AppTrashSeams {
    // After the item's re-check, before anything is written to the Trash:
    // a message fails the item with it, as a refusal of the Trash would.
    std::function<std::optional<std::string>(const std::string& path)> refuse;
    // Between the re-check and the rename.
    std::function<void(const std::string& path)> beforeRename;
    // After the rename, before the outcome is journaled; may clear the
    // location, as a host that does not report one would.
    std::function<void(const std::string& path, std::optional<std::string>& location)> afterRename;
};

namespace AppTrash {

// `items` in review order. Before anything moves, the information files
// that earlier interrupted runs of `history` reserved in the Trash for items
// that never moved are removed (recoverInterruptedMoves). `seams` is for tests.
TrashResult move(const std::vector<ReviewItem>& items, const InstalledApp& app, const FropHistory& history,
                 const AppTrashSeams& seams = {});

}  // namespace AppTrash

}  // namespace skarbo
