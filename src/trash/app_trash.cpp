#include "trash/app_trash.h"

#include <algorithm>
#include <set>

#include "host/paths.h"
#include "host/trash.h"

namespace skarbo {

namespace {

// The item is still the object the scan saw: no symbolic link has appeared on
// its path, and the same file-system object, of the same type and with the
// same flags, is still there.
bool isUnchanged(const ReviewItem& item) {
    if (host::resolveSymlinks(item.url) != item.url) return false;
    const auto stamp = FileStamp::capture(item.url);
    return stamp && *stamp == item.stamp;
}

TrashMove hostMove(const std::string& path) {
    const auto outcome = host::moveToTrash(path);
    return {outcome.ok, outcome.location, outcome.errorMessage};
}

// The description of a failed journal write; anything thrown is reported,
// never let through.
std::optional<std::string> trySave(const FropHistory& history, const FropHistoryEntry& entry) {
    try {
        history.save(entry);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("The history could not be written.");
    }
}

}  // namespace

TrashResult AppTrash::move(const std::vector<ReviewItem>& items, const InstalledApp& app,
                           const FropHistory& history, const MoveToTrash& moveToTrash) {
    // The bundle goes first: if it cannot move, its related files stay with it.
    std::vector<ReviewItem> ordered = items;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const ReviewItem& item) { return item.kind == ReviewItem::Kind::application; });

    TrashResult result;
    if (ordered.empty()) return result;

    // A failed journal write stops the run at once: everything not moved and
    // not failed is reported as skipped.
    const auto stopWithHistoryError = [&](std::string message) {
        std::set<std::string> attempted;
        for (const auto& item : result.moved) attempted.insert(item.url);
        for (const auto& failure : result.failures) attempted.insert(failure.item.url);
        result.skipped.clear();
        for (const auto& item : ordered)
            if (!attempted.contains(item.url)) result.skipped.push_back(item);
        result.historyError = std::move(message);
        return result;
    };

    FropHistoryEntry entry(app, ordered);
    if (auto error = trySave(history, entry)) return stopWithHistoryError(std::move(*error));

    using Outcome = FropHistoryEntry::Item::Outcome;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const ReviewItem& item = ordered[i];
        auto& journal = entry.items[i];
        journal.outcome = Outcome::moving;
        if (auto error = trySave(history, entry)) return stopWithHistoryError(std::move(*error));

        std::optional<std::string> reason;
        if (!isUnchanged(item)) {
            reason = UninstallError(UninstallError::Case::changedItem).message();
        } else {
            const TrashMove moved = moveToTrash ? moveToTrash(item.url) : hostMove(item.url);
            if (moved.ok) {
                result.moved.push_back(item);
                journal.outcome = Outcome::moved;
                journal.trashPath = moved.location;
                journal.trashStamp = moved.location ? FileStamp::capture(*moved.location) : std::nullopt;
            } else {
                reason = moved.errorMessage;
            }
        }

        if (reason) {
            result.failures.push_back({item, *reason});
            journal.outcome = Outcome::failed;
            journal.errorMessage = *reason;
            if (item.kind == ReviewItem::Kind::application) {
                for (std::size_t j = i + 1; j < ordered.size(); ++j) entry.items[j].outcome = Outcome::skipped;
                if (auto error = trySave(history, entry)) return stopWithHistoryError(std::move(*error));
                result.skipped.assign(ordered.begin() + static_cast<std::ptrdiff_t>(i) + 1, ordered.end());
                return result;
            }
        }
        if (auto error = trySave(history, entry)) return stopWithHistoryError(std::move(*error));
    }
    return result;
}

}  // namespace skarbo
