/*
 * Words the outcome of a frop by testing the fields of its TrashResult in a fixed order, where the
 * first match decides the sentence: a history error, then skipped items, then plain failures.
 */
#include "frop/frop_notice.h"

namespace skarbo {

namespace {

// Only exactly 1 takes `one`: 1 gives "1 item", 0 and 2 give "0 items" and "2 items".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool isCompleteFrop(const TrashResult& result) { return result.failures.empty() && !result.historyError; }

std::optional<std::string> partialFropNotice(const TrashResult& result, DetailsPlace details) {
    const std::string where = details == DetailsPlace::below ? "below." : "above.";
    if (isCompleteFrop(result)) return std::nullopt;
    const std::size_t moved = result.moved.size();
    // Tested before `skipped`, so a result with both is put down to the history, not to the
    // application.
    if (result.historyError) {
        if (moved == 0) return "Skarbo could not write the history. No files were moved. " + *result.historyError;
        return "Skarbo moved " + counted(moved, "item", "items") + " before it stopped writing history. " +
               *result.historyError;
    }
    // The bundle goes first, so items left unattempted without a history error are taken to mean
    // that it failed; `moved` is not consulted.
    if (!result.skipped.empty()) return "The application could not be moved. Its related files are still in place.";
    // From here on `failures` cannot be empty, so there are details to point to.
    if (moved == 0) return "The selected files could not be moved. See the details " + where;
    return counted(moved, "item moved", "items moved") + " to the Trash. See the remaining errors " + where;
}

std::string completionDescription(std::int64_t count, const std::string& appName) {
    return std::to_string(count) + (count == 1 ? " item from " : " items from ") + appName;
}

std::string runningApplicationNotice(const std::string& appName) {
    return "Quit " + appName + " before fropping its files.";
}

}  // namespace skarbo
