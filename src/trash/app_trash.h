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
#include "trash/frop_history.h"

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
};

// What a move to the Trash reports: the location inside the Trash when the
// host gives one, or the reason it failed.
struct TrashMove {
    bool ok = false;
    std::optional<std::string> location;
    std::string errorMessage;
};
using MoveToTrash = std::function<TrashMove(const std::string& path)>;

namespace AppTrash {

// `items` in review order. `moveToTrash` replaces the host's Trash in tests.
TrashResult move(const std::vector<ReviewItem>& items, const InstalledApp& app, const FropHistory& history,
                 const MoveToTrash& moveToTrash = {});

}  // namespace AppTrash

}  // namespace skarbo
