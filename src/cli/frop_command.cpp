/*
 * Moves an application and the items a scan ties to it to the Trash, or with a dry run only lists
 * them. fropCommand scans, checks the --only paths, chooses items, refuses a running application,
 * asks on the terminal unless --yes was given, then hands the items to AppTrash::move. While that
 * runs, the history's save listener keeps a local copy of the journal and prints each item's
 * outcome as it changes. The JSON result joins that copy with the returned TrashResult by item
 * path. Nothing is moved before all the checks have passed.
 */
#include <algorithm>
#include <iostream>
#include <map>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "engine/uninstall_scanner.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "frop/app_in_use.h"
#include "host/system/terminal.h"
#include "host/fs/working_folder.h"
#include "frop/app_trash.h"
#include "frop/frop_notice.h"
#include "frop/history_search.h"

namespace skarbo::cli {

namespace {

using Outcome = FropHistoryEntry::Item::Outcome;

// --all wins over --only, and --only over the preselection: with both flags everything is chosen,
// and with neither only the preselected items. The result keeps the review's order, whatever the
// order of the --only paths, and naming a path twice selects its item once.
std::vector<ReviewItem> chooseItems(const UninstallReview& review, const FropOptions& options,
                                    const std::vector<std::string>& only) {
    std::vector<ReviewItem> selected;
    for (const auto& item : review.items) {
        const bool chosen = options.all      ? true
                            : !only.empty() ? std::find(only.begin(), only.end(), item.url) != only.end()
                                            : item.isPreselected();
        if (chosen) selected.push_back(item);
    }
    return selected;
}

std::string countText(std::size_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

// The question goes to standard error and the answer comes from the
// terminal, so that standard output holds nothing but the result.
bool confirmed(host::TerminalInput& terminal, std::size_t count, const std::string& size) {
    printQuestion("Move " + countText(count) + " (" + size + ") to the Trash?");
    const auto answer = terminal.readLine();
    // With no answer there was no Enter to end the question's line, so the newline is written
    // here, and the missing answer counts as a no.
    if (!answer) std::cerr << '\n';
    // Exact match only: an empty line, "Y " with a trailing space or "YES" all decline.
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes");
}

nlohmann::json totalJson(const std::vector<ReviewItem>& items) {
    const SizeTotal total = ReviewItem::totalSize(items);
    return {{"count", items.size()}, {"bytes", total.bytes}, {"sizeIsPartial", total.partial}};
}

// "complete": everything moved; "failed": nothing moved; "partial" otherwise.
std::string resultValue(const TrashResult& result) {
    // Completeness is asked first, so an empty moved list reads as "failed" only when
    // isCompleteFrop has said no.
    if (isCompleteFrop(result)) return "complete";
    return result.moved.empty() ? "failed" : "partial";
}

// Builds the document from the selection, so items keep their order there and each appears
// whatever became of it. Outcomes and reasons come from the result; Trash paths and the history id
// come from the journal copy, and are left out when no save was reported.
nlohmann::json resultJson(const UninstallReview& review, const std::vector<ReviewItem>& selected,
                          const TrashResult& result, const std::optional<FropHistoryEntry>& journal,
                          const std::optional<std::string>& notice) {
    std::map<std::string, Outcome> outcomes;
    std::map<std::string, std::string> reasons;
    for (const auto& item : result.moved) outcomes[item.url] = Outcome::moved;
    for (const auto& item : result.skipped) outcomes[item.url] = Outcome::skipped;
    // Filled last, so a failure replaces any other outcome recorded under the same path.
    for (const auto& failure : result.failures) {
        outcomes[failure.item.url] = Outcome::failed;
        reasons[failure.item.url] = failure.reason;
    }
    std::map<std::string, std::string> trashPaths;
    if (journal)
        for (const auto& item : journal->items)
            if (item.trashPath) trashPaths[item.originalPath] = *item.trashPath;

    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : selected) {
        nlohmann::json json = itemJson(item);
        const auto outcome = outcomes.find(item.url);
        // An item the result does not mention is shown as skipped.
        json["outcome"] = storedString(outcome == outcomes.end() ? Outcome::skipped : outcome->second);
        if (auto trash = trashPaths.find(item.url); trash != trashPaths.end()) json["trashPath"] = trash->second;
        if (auto reason = reasons.find(item.url); reason != reasons.end()) json["errorMessage"] = reason->second;
        items.push_back(std::move(json));
    }
    nlohmann::json json = {{"app", appJson(review.app)},
                           {"dryRun", false},
                           {"result", resultValue(result)},
                           {"items", items}};
    if (journal) json["historyId"] = journal->id.toString();
    if (result.historyError) json["historyError"] = *result.historyError;
    if (notice) json["notice"] = *notice;
    return json;
}

// Whether the application runs, or whether that cannot be told: either
// refuses the frop, with the reason on standard error.
bool isRefusedAsRunning(const InstalledApp& app) {
    const auto running = isApplicationInUse(app);
    if (!running) printMessage(running.error().message);
    else if (*running) printMessage(app.url, runningApplicationNotice(app.name));
    return !running || *running;
}

}  // namespace

int fropCommand(const FropOptions& options) {
    const std::string path = host::absolutePath(options.path);
    std::vector<std::string> only;
    // Brought to an absolute path through readingHome because the paths are compared with the
    // items' as plain strings, below and in chooseItems.
    for (const auto& item : options.only) only.push_back(host::readingHome(host::absolutePath(item)));

    const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
    UninstallReview review;
    try {
        review = scanner.scan(path);
    } catch (const UninstallError& error) {
        printMessage(path, error.message());
        return kExitFailure;
    } catch (const MissingHomeFolder& error) {
        printMessage(error.what());
        return kExitFailure;
    }
    // One unknown path stops the whole command before anything moves, so a typo cannot quietly
    // shrink the selection. This holds with --all too, although the list is then not used to
    // choose.
    for (const auto& item : only) {
        if (std::none_of(review.items.begin(), review.items.end(),
                         [&item](const ReviewItem& reviewed) { return reviewed.url == item; }))
            return usageError("--only " + item + ": not an item of this application", "frop");
    }
    const std::vector<ReviewItem> selected = chooseItems(review, options, only);
    const std::string home = scanner.home();

    // A dry run of a running application still lists what would move, and
    // says what the real run would: that it refuses. A check that cannot
    // tell refuses both.
    const auto runningCheck = isApplicationInUse(review.app);
    if (!runningCheck) {
        printMessage(runningCheck.error().message);
        return kExitFailure;
    }
    const bool running = *runningCheck;
    if (options.dryRun) {
        if (options.json) {
            nlohmann::json items = nlohmann::json::array();
            for (const auto& item : selected) items.push_back(itemJson(item));
            std::cout << printable({{"app", appJson(review.app)},
                                    {"dryRun", true},
                                    {"items", items},
                                    {"running", running},
                                    {"total", totalJson(selected)}})
                      << '\n';
        } else {
            for (const auto& item : selected)
                std::cout << "would move\t" << storedString(item.kind) << '\t'
                          << host::abbreviatingWithTilde(item.url, home) << '\n';
            std::cout << countText(selected.size()) << ", " << ReviewItem::sizeLabel(selected) << '\n';
        }
        // With the application running, the listing has been printed but control goes on to the
        // refusal below, so the dry run exits with failure as the real run would.
        if (!running) return kExitSuccess;
    }
    if (running) {
        printMessage(review.app.url, runningApplicationNotice(review.app.name));
        return kExitFailure;
    }
    if (!options.yes) {
        auto terminal = host::TerminalInput::open();
        if (!terminal) return usageError("no terminal to ask before moving files; pass --yes", "frop");
        if (!confirmed(*terminal, selected.size(), ReviewItem::sizeLabel(selected))) {
            printMessage("nothing was moved");
            return kExitFailure;
        }
    }
    // The application may have been started while the question waited.
    if (!options.yes && isRefusedAsRunning(review.app)) return kExitFailure;

    // Each journal write tells what just happened to one item: report it as
    // it goes, results on standard output and failures on standard error.
    std::optional<FropHistoryEntry> journal;
    // The last outcome handled for each item, index for index with journal->items; comparing
    // against it finds what changed since the previous save.
    std::vector<Outcome> reported;
    const HistorySaveListener report = [&](const FropHistoryEntry& entry) {
        // A copy of the whole entry at every save would cost each item as
        // much as the run has items: only the items that changed are copied.
        if (!journal || journal->items.size() != entry.items.size()) {
            // The first save, or one with another number of items, is copied whole. Marks restart
            // at queued, so an item already past that state is still reported by the loop below.
            // Later saves update items only; the entry's other fields stay as copied here.
            journal = entry;
            reported.assign(entry.items.size(), Outcome::queued);
        }
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
            const auto& item = entry.items[i];
            // An item going queued, moving, moved over three saves is passed over at the first,
            // copied but not printed at the second, and printed once at the third.
            if (item.outcome == reported[i]) continue;
            journal->items[i] = item;
            reported[i] = item.outcome;
            // Failures go to standard error even with --json; the other outcomes are held back
            // there, so standard output stays a single document.
            if (item.outcome == Outcome::failed) {
                printMessage(item.originalPath, item.errorMessage.value_or(std::string(resultText(item.outcome))));
                continue;
            }
            if (options.json || item.outcome == Outcome::moving) continue;
            // Flushed per item, so progress shows at once even when output is piped.
            std::cout << resultText(item.outcome) << '\t' << host::abbreviatingWithTilde(item.originalPath, home)
                      << '\n'
                      << std::flush;
        }
    };
    // The listener holds references to journal, reported, home and options, so these must outlive
    // every save made through history.
    const FropHistory history(FropHistory::defaultDirectory(), report);
    const TrashResult result = AppTrash::move(selected, review.app, history);

    // Failures the journal could not report (it stopped being written).
    for (const auto& failure : result.failures) {
        // A failure counts as told only if the journal copy has that path as failed, which is
        // exactly when the listener printed it; this avoids printing it twice.
        const bool told = journal && std::any_of(journal->items.begin(), journal->items.end(), [&](const auto& item) {
                              return item.originalPath == failure.item.url && item.outcome == Outcome::failed;
                          });
        if (!told) printMessage(failure.item.url, failure.reason);
    }
    // The failures were told as they happened, above the notice.
    const auto notice = partialFropNotice(result, DetailsPlace::above);
    if (notice) printMessage(*notice);
    if (options.json) {
        std::cout << printable(resultJson(review, selected, result, journal, notice)) << '\n';
    } else if (!notice) {
        std::cout << "Moved to Trash: "
                  << completionDescription(static_cast<std::int64_t>(result.moved.size()), review.app.name) << '\n';
    }
    // A partial move exits with failure too, even though some items are now in the Trash.
    return isCompleteFrop(result) ? kExitSuccess : kExitFailure;
}

}  // namespace skarbo::cli
