#include <algorithm>
#include <cctype>
#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/system/terminal.h"
#include "host/fs/working_folder.h"
#include "frop/history_journal.h"
#include "frop/put_back.h"
#include "host/trash/trash_folders.h"

namespace skarbo::cli {

namespace {

using Item = FropHistoryEntry::Item;

std::string countText(std::size_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The question goes to standard error and the answer comes from the
// terminal, as for a frop.
bool confirmed(host::TerminalInput& terminal, std::size_t count, const std::string& appName) {
    printQuestion("Put back " + countText(count) + " of " + appName + " from the Trash?");
    const auto answer = terminal.readLine();
    if (!answer) std::cerr << '\n';
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes");
}

nlohmann::json planJson(const Item& item) {
    nlohmann::json json = {{"path", item.originalPath},
                           {"kind", storedString(item.kind)},
                           {"match", storedString(item.match)},
                           {"state", storedString(putBackState(item))}};
    if (item.trashPath) json["trashPath"] = *item.trashPath;
    return json;
}

}  // namespace

int restoreCommand(const RestoreOptions& options) {
    if (options.id.empty()) return usageError("the id of a frop is needed", "restore");
    std::vector<std::string> only;
    for (const auto& item : options.only) only.push_back(host::readingHome(host::absolutePath(item)));

    const FropHistory history;
    FropHistory::Snapshot snapshot;
    try {
        snapshot = history.load();
    } catch (const std::exception& error) {
        printMessage(error.what());
        // As history --json does: a script reads why on standard output.
        if (options.json) std::cout << printable({{"historyError", error.what()}}) << '\n';
        return kExitFailure;
    }
    // The id or the start of it, in either letter case.
    const std::string wanted = upper(options.id);
    std::vector<const FropHistoryEntry*> matches;
    for (const auto& entry : snapshot.entries)
        if (entry.id.toString().starts_with(wanted)) matches.push_back(&entry);
    if (matches.empty()) {
        printMessage(options.id, "no frop in the history has this id (skarbo-cli history lists them)");
        return kExitFailure;
    }
    // Copies of one entry's file: the same frop, not a short id.
    if (matches.size() > 1 && std::all_of(matches.begin(), matches.end(),
                                          [&](const FropHistoryEntry* match) { return match->id == matches.front()->id; })) {
        std::string files;
        for (const auto& path : history.filesOfEntry(matches.front()->id))
            files += (files.empty() ? "" : ", ") + host::quoted(path);
        printMessage(matches.front()->id.toString(),
                     "the history holds " + std::to_string(matches.size()) + " files for this one frop (" + files +
                         "); only " + host::quoted(matches.front()->id.toString() + ".json") +
                         " is its own: move the other copies out of the history folder");
        return kExitFailure;
    }
    if (matches.size() > 1)
        return usageError(options.id + " is the start of " + std::to_string(matches.size()) +
                              " frops' ids; give more of it",
                          "restore");
    const FropHistoryEntry& entry = *matches.front();

    for (const auto& item : only) {
        if (std::none_of(entry.items.begin(), entry.items.end(),
                         [&item](const Item& recorded) { return recorded.originalPath == item; }))
            return usageError("--only " + item + ": not an item of this frop", "restore");
    }
    const std::vector<Item> planned = PutBack::plan(entry, only);
    if (planned.empty()) {
        printMessage(entry.id.toString(), "nothing of this frop of " + entry.appName + " is in the Trash");
        return kExitFailure;
    }
    const std::string home = host::resolvedHomeFolder();

    if (options.dryRun) {
        // Each item as the real run would take it: the same checks, the same
        // messages, and the same exit status.
        {
            FropHistory::Journal probe(history);
            std::optional<FropHistoryEntry> locked;
            try {
                locked = probe.lockEntry(entry.id, /*mend=*/false);
            } catch (const std::exception& error) {
                printMessage(error.what());
                return kExitFailure;
            }
            if (!locked) {
                printMessage(entryBusyMessage());
                return kExitFailure;
            }
        }
        const host::TrashSettings settings = host::currentTrashSettings();
        std::vector<std::optional<std::string>> refusals;
        for (const auto& item : planned) refusals.push_back(PutBack::refusal(item, settings));
        const bool wouldComplete =
            std::none_of(refusals.begin(), refusals.end(), [](const auto& refusal) { return refusal.has_value(); });
        if (options.json) {
            nlohmann::json items = nlohmann::json::array();
            for (std::size_t i = 0; i < planned.size(); ++i) {
                nlohmann::json json = planJson(planned[i]);
                if (refusals[i]) json["errorMessage"] = *refusals[i];
                items.push_back(std::move(json));
            }
            std::cout << printable({{"historyId", entry.id.toString()},
                                    {"appName", entry.appName},
                                    {"dryRun", true},
                                    {"items", items}})
                      << '\n';
            return wouldComplete ? kExitSuccess : kExitFailure;
        }
        std::size_t would = 0;
        for (std::size_t i = 0; i < planned.size(); ++i) {
            if (refusals[i]) {
                printMessage(planned[i].originalPath, *refusals[i]);
                continue;
            }
            ++would;
            std::cout << "would put back\t" << storedString(planned[i].kind) << '\t'
                      << host::abbreviatingWithTilde(planned[i].originalPath, home) << '\n';
        }
        std::cout << countText(would) << '\n';
        return wouldComplete ? kExitSuccess : kExitFailure;
    }
    if (!options.yes) {
        auto terminal = host::TerminalInput::open();
        if (!terminal) return usageError("no terminal to ask before putting files back; pass --yes", "restore");
        if (!confirmed(*terminal, planned.size(), entry.appName)) {
            printMessage("nothing was put back");
            return kExitFailure;
        }
    }

    PutBackListener report;
    if (!options.json)
        report = [&](const std::string& path) {
            std::cout << "Put back\t" << host::abbreviatingWithTilde(path, home) << '\n' << std::flush;
        };
    const PutBackResult result = PutBack::run(entry, history, only, report);
    for (const auto& failure : result.failures) printMessage(failure.path, failure.reason);
    if (result.historyError) printMessage(*result.historyError);

    const bool complete = result.failures.empty() && !result.historyError && !result.putBack.empty();
    if (options.json) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& item : planned) {
            nlohmann::json json = planJson(item);
            const auto failure = std::find_if(result.failures.begin(), result.failures.end(),
                                              [&](const auto& f) { return f.path == item.originalPath; });
            if (failure != result.failures.end()) json["errorMessage"] = failure->reason;
            items.push_back(std::move(json));
        }
        nlohmann::json document = {{"historyId", entry.id.toString()},
                                   {"appName", entry.appName},
                                   {"dryRun", false},
                                   {"result", complete                  ? "complete"
                                              : result.putBack.empty() ? "failed"
                                                                        : "partial"},
                                   {"items", items}};
        if (result.historyError) document["historyError"] = *result.historyError;
        std::cout << printable(document) << '\n';
    } else if (complete) {
        std::cout << "Put back: " << countText(result.putBack.size()) << " of " << entry.appName << '\n';
    }
    return complete ? kExitSuccess : kExitFailure;
}

}  // namespace skarbo::cli
