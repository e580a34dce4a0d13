/*
 * Decides what the workspace shows next, from the arguments alone and with no state kept between
 * calls. The workspace passes in its review and selection, or a result from a worker, and writes
 * what comes back into its fields. A selection holds only item URLs, so the items are looked up in
 * the review each time. A frop ends either as a completion or as a narrowed review with failures
 * and a notice.
 */
#include "workspace/workspace_rules.h"

#include <algorithm>

#include "frop/frop_notice.h"

namespace skarbo {

std::set<std::string> initialSelection(const UninstallReview& review) {
    std::set<std::string> selection;
    for (const auto& item : review.items)
        if (item.isPreselected()) selection.insert(item.url);
    return selection;
}

// Items come out in the review's order, and a selected URL that the review does not hold is
// skipped.
std::vector<ReviewItem> selectedItems(const std::optional<UninstallReview>& review,
                                      const std::set<std::string>& selection) {
    std::vector<ReviewItem> items;
    if (!review) return items;
    for (const auto& item : review->items)
        if (selection.contains(item.url)) items.push_back(item);
    return items;
}

std::optional<std::string> activeUrl(const std::optional<std::string>& scanningUrl,
                                     const std::optional<UninstallReview>& review) {
    if (scanningUrl) return scanningUrl;
    if (review) return review->app.url;
    return std::nullopt;
}

FropOutcome fropOutcome(const TrashResult& result, const UninstallReview& review) {
    FropOutcome outcome;
    outcome.pulse = !result.moved.empty();
    // Worked out before the branch below, because the application can be among the moved items
    // even when others failed.
    outcome.removesApplication = std::any_of(result.moved.begin(), result.moved.end(), [](const ReviewItem& item) {
        return item.kind == ReviewItem::Kind::application;
    });

    if (isCompleteFrop(result)) {
        outcome.complete = true;
        outcome.completion = WorkspaceCompletion{review.app.name, static_cast<std::int64_t>(result.moved.size()),
                                                 result.historyId, review.app.url};
        return outcome;
    }

    std::set<std::string> moved;
    for (const auto& item : result.moved) {
        moved.insert(item.url);
        outcome.deselected.push_back(item.url);
    }
    UninstallReview narrowed = review;
    // With items A, B and C and only A moved, B and C stay for another try. If none stay,
    // outcome.review is left unset and the workspace shows no review, only the notice.
    std::erase_if(narrowed.items, [&moved](const ReviewItem& item) { return moved.contains(item.url); });
    if (!narrowed.items.empty()) outcome.review = std::move(narrowed);

    for (const auto& failure : result.failures) outcome.failures.insert_or_assign(failure.item.url, failure.reason);
    outcome.notice = partialFropNotice(result);
    return outcome;
}

std::optional<std::string> undoNotice(const PutBackResult& result) {
    if (result.putBack.empty() && result.failures.empty() && !result.historyError)
        return "Nothing was put back: none of the items is in the Trash any more.";
    // No notice means everything came back, and the workspace then scans the application again.
    // Without the check above, an empty result would end here too and the user would be told
    // nothing.
    if (result.failures.empty() && !result.historyError) return std::nullopt;
    std::string notice;
    if (!result.failures.empty()) {
        // Two items back and one failed reads as 2 of 3 items; only the first failure is named, by
        // its last path component.
        const std::size_t total = result.putBack.size() + result.failures.size();
        notice = "Skarbo put back " + std::to_string(result.putBack.size()) + " of " + std::to_string(total) +
                 (total == 1 ? " item. " : " items. ");
        const std::string& path = result.failures.front().path;
        const auto slash = path.find_last_of('/');
        notice += (slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + result.failures.front().reason;
    }
    if (result.historyError) notice += (notice.empty() ? "" : " ") + *result.historyError;
    return notice;
}

std::vector<InstalledApp> withoutApplication(std::vector<InstalledApp> apps, const std::string& url) {
    std::erase_if(apps, [&url](const InstalledApp& app) { return app.url == url; });
    return apps;
}

}  // namespace skarbo
