#pragma once
// The rules by which the workspace's state follows from a scan or a frop,
// kept apart from the controller so they can be checked without threads,
// signals or a file system.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/records.h"
#include "frop/app_trash.h"
#include "frop/put_back.h"

namespace skarbo {

// What the window says after a frop that moved every selected item.
struct WorkspaceCompletion {
    std::string appName;
    std::int64_t count = 0;
    // The history entry of the frop, which Undo puts back; absent when no
    // save of it reached the disk.
    std::optional<host::Uuid> historyId;
    // The application's location, scanned again once Undo brought it back.
    std::string appUrl;
    // How many of the items have been put back since, from the History.
    std::int64_t putBackCount = 0;

    friend bool operator==(const WorkspaceCompletion&, const WorkspaceCompletion&) = default;
};

// The selection right after a scan: the items found through the bundle
// identifier, the bundle itself included, that no other installed application
// also uses. Items found only by name, through a shared app group, or also
// used by another application may belong to something else, so the user
// opts them in.
std::set<std::string> initialSelection(const UninstallReview& review);

// The review's items whose URL is selected, in review order. Selected URLs
// that name no item of the review are ignored.
std::vector<ReviewItem> selectedItems(const std::optional<UninstallReview>& review,
                                      const std::set<std::string>& selection);

// The application the window is about: the one being scanned, else the
// reviewed one, else none.
std::optional<std::string> activeUrl(const std::optional<std::string>& scanningUrl,
                                     const std::optional<UninstallReview>& review);

// What a frop's result does to the workspace. The controller writes these
// into its fields in its own order.
struct FropOutcome {
    // Something moved: the animation fires and the sound may play.
    bool pulse = false;
    // Every item moved; `completion` is then set and nothing below
    // `completion` applies.
    bool complete = false;
    std::optional<WorkspaceCompletion> completion;

    // A partial frop: the review without the moved items (absent when none
    // is left), the moved URLs to drop from the selection, each failed item's
    // reason, and the one notice that sums it up.
    std::optional<UninstallReview> review;
    std::vector<std::string> deselected;
    std::map<std::string, std::string> failures;
    std::optional<std::string> notice;

    // The bundle itself went to the Trash, so the application leaves the list.
    bool removesApplication = false;
};

// `review` is the review as it was when the frop started.
FropOutcome fropOutcome(const TrashResult& result, const UninstallReview& review);

// What the window says after Undo put a frop back: nothing when every item
// went back and the entry was saved; otherwise how many went back of how
// many, the first refusal with the item's name, and a failed save; or that
// nothing was left in the Trash to put back.
std::optional<std::string> undoNotice(const PutBackResult& result);

// `apps` without the applications at `url` (exact path text), order kept.
std::vector<InstalledApp> withoutApplication(std::vector<InstalledApp> apps, const std::string& url);

}  // namespace skarbo
