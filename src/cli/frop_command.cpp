#include <algorithm>
#include <iostream>
#include <set>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "engine/uninstall_scanner.h"
#include "host/environment.h"
#include "host/format.h"
#include "host/running_apps.h"
#include "host/terminal.h"
#include "host/working_folder.h"
#include "trash/app_trash.h"
#include "trash/frop_notice.h"
#include "trash/history_search.h"

namespace skarbo::cli {

namespace {

struct FropOptions {
    std::string path;
    bool all = false;
    std::vector<std::string> only;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
};

// Parses the arguments; a message on a usage error.
std::optional<std::string> parse(const Arguments& args, FropOptions& options) {
    bool inOnly = false;
    bool havePath = false;
    for (const auto& arg : args) {
        if (arg == "--all") {
            options.all = true;
            inOnly = false;
        } else if (arg == "--only") {
            inOnly = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--yes" || arg == "-y") {
            options.yes = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg.starts_with("-")) {
            return "unexpected option '" + arg + "' for frop";
        } else if (inOnly) {
            options.only.push_back(host::absolutePath(arg));
        } else if (!havePath) {
            options.path = host::absolutePath(arg);
            havePath = true;
        } else {
            return "unexpected argument '" + arg + "' for frop";
        }
    }
    if (!havePath) return "frop needs the path of an application bundle";
    if (options.all && !options.only.empty()) return "--all and --only cannot be used together";
    if (inOnly && options.only.empty()) return "--only needs at least one item path";
    return std::nullopt;
}

bool confirmed(std::size_t count, const std::string& size) {
    std::cout << "Move " << count << (count == 1 ? " item" : " items") << " (" << size
              << ") to the Trash? [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes";
}

nlohmann::json resultJson(const TrashResult& result, const std::optional<std::string>& notice) {
    nlohmann::json json = {{"moved", nlohmann::json::array()},
                           {"failures", nlohmann::json::array()},
                           {"skipped", nlohmann::json::array()}};
    for (const auto& item : result.moved) json["moved"].push_back(item.url);
    for (const auto& failure : result.failures)
        json["failures"].push_back({{"path", failure.item.url}, {"reason", failure.reason}});
    for (const auto& item : result.skipped) json["skipped"].push_back(item.url);
    if (result.historyError) json["historyError"] = *result.historyError;
    if (notice) json["notice"] = *notice;
    return json;
}

}  // namespace

int fropCommand(const Arguments& args) {
    FropOptions options;
    if (auto error = parse(args, options)) return usageError(*error);

    const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
    UninstallReview review;
    try {
        review = scanner.scan(options.path);
    } catch (const UninstallError& error) {
        std::cerr << error.message() << '\n';
        return 1;
    }

    std::vector<ReviewItem> selected;
    for (const auto& item : review.items) {
        const bool chosen = options.all   ? true
                            : !options.only.empty()
                                ? std::find(options.only.begin(), options.only.end(), item.url) != options.only.end()
                                : item.match == ReviewItem::Match::bundle;
        if (chosen) selected.push_back(item);
    }
    for (const auto& path : options.only) {
        if (std::none_of(review.items.begin(), review.items.end(),
                         [&path](const ReviewItem& item) { return item.url == path; }))
            return usageError("'" + path + "' is not an item of this application");
    }

    const std::string home = scanner.home();
    if (selected.empty()) {
        std::cout << "No files selected\n";
        return 0;
    }
    if (host::isApplicationRunning(review.app.url)) {
        std::cerr << runningApplicationNotice(review.app.name) << '\n';
        return 1;
    }
    if (options.dryRun) {
        for (const auto& item : selected)
            std::cout << "would move\t" << storedString(item.kind) << '\t' << host::abbreviatingWithTilde(item.url, home)
                      << '\n';
        std::cout << selected.size() << (selected.size() == 1 ? " item, " : " items, ")
                  << ReviewItem::sizeLabel(selected) << '\n';
        return 0;
    }
    if (!options.yes) {
        if (!host::standardInputIsTerminal())
            return usageError("refusing to move files without a terminal to confirm; pass --yes");
        if (!confirmed(selected.size(), ReviewItem::sizeLabel(selected))) {
            std::cout << "Nothing was moved.\n";
            return 1;
        }
    }

    // Each journal write tells what just happened to one item: print it as it goes.
    FropHistory::Hooks hooks;
    std::vector<FropHistoryEntry::Item::Outcome> reported;
    hooks.afterSave = [&](const FropHistoryEntry& entry) {
        using Outcome = FropHistoryEntry::Item::Outcome;
        reported.resize(entry.items.size(), Outcome::queued);
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
            const auto& item = entry.items[i];
            if (item.outcome == reported[i]) continue;
            reported[i] = item.outcome;
            if (options.json || item.outcome == Outcome::moving) continue;
            std::cout << resultText(item.outcome) << '\t' << host::abbreviatingWithTilde(item.originalPath, home);
            if (item.errorMessage) std::cout << '\t' << *item.errorMessage;
            std::cout << '\n' << std::flush;
        }
    };
    const FropHistory history(FropHistory::defaultDirectory(), hooks);
    const TrashResult result = AppTrash::move(selected, review.app, history);

    const auto notice = partialFropNotice(result);
    if (options.json) {
        std::cout << printable(resultJson(result, notice)) << '\n';
    } else if (notice) {
        std::cout << *notice << '\n';
    } else {
        std::cout << "Moved to Trash: " << completionDescription(static_cast<std::int64_t>(result.moved.size()),
                                                                  review.app.name)
                  << '\n';
    }
    return isCompleteFrop(result) ? 0 : 1;
}

}  // namespace skarbo::cli
