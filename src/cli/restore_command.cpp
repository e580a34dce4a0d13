/*
 * Finds one past frop by its id and puts its items back from the Trash. Each step returns early
 * when it fails: the id has to lead to a single entry, the --only paths have to be recorded in it,
 * and something of it has to be left to put back. From there a dry run only asks which items would
 * be refused, while a real run asks for consent, moves the files and reports. The plan feeds the
 * question, the dry run and the JSON rows, but PutBack::run is given the entry and the --only
 * paths instead.
 */
#include <algorithm>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/system/terminal.h"
#include "host/fs/working_folder.h"
#include "frop/history_journal.h"
#include "frop/history_lookup.h"
#include "frop/put_back.h"
#include "host/trash/trash_folders.h"

namespace skarbo::cli {

namespace {

using Item = FropHistoryEntry::Item;

std::string countText(std::size_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

// The question goes to standard error and the answer comes from the
// terminal, as for a frop.
bool confirmed(host::TerminalInput& terminal, std::size_t count, const std::string& appName) {
    printQuestion("Put back " + countText(count) + " of " + appName + " from the Trash?");
    const auto answer = terminal.readLine();
    // Without an answer no line was typed, so this newline ends the question's line before the
    // next message.
    if (!answer) std::cerr << '\n';
    // Only these three spellings agree: an empty line, "Yes" or the end of the input all count as
    // a refusal.
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes");
}

// The state is passed in rather than read here, because a dry run shows the planned state and a
// real run the state after it. "trashPath" is left out, not null, for an item that has none
// recorded.
nlohmann::json planJson(const Item& item, PutBackState state) {
    nlohmann::json json = {{"path", item.originalPath},
                           {"kind", storedString(item.kind)},
                           {"match", storedString(item.match)},
                           {"state", storedString(state)}};
    if (item.trashPath) json["trashPath"] = *item.trashPath;
    return json;
}

}  // namespace

int restoreCommand(const RestoreOptions& options) {
    if (options.id.empty()) return usageError("the id of a frop is needed", "restore");
    std::vector<std::string> only;
    // These paths are compared as plain strings with each item's originalPath, so they have to be
    // brought into the same absolute form first.
    for (const auto& item : options.only) only.push_back(host::readingHome(host::absolutePath(item)));

    const FropHistory history;
    // The id or the start of it, in either letter case; only the files
    // that may hold it are read.
    std::vector<HistoryMatch> matches;
    try {
        matches = findEntriesByIdPrefix(history, options.id);
    } catch (const std::exception& error) {
        printMessage(error.what());
        // As history --json does: a script reads why on standard output.
        if (options.json) std::cout << printable({{"historyError", error.what()}}) << '\n';
        return kExitFailure;
    }
    if (matches.empty()) {
        printMessage(options.id, "no frop in the history has this id (skarbo-cli history lists them)");
        return kExitFailure;
    }
    // This refers into matches, as entry does further down, so matches must stay alive and
    // unchanged until the command returns.
    const host::Uuid& firstId = matches.front().entry.id;
    // Copies of one entry's file: the same frop, not a short id.
    if (matches.size() > 1 &&
        std::all_of(matches.begin(), matches.end(), [&](const HistoryMatch& match) { return match.entry.id == firstId; })) {
        // A longer id could not tell these files apart, so the message names them instead of
        // asking for more of the id.
        std::string files;
        for (const auto& match : matches) files += (files.empty() ? "" : ", ") + host::quoted(match.path);
        printMessage(firstId.toString(),
                     "the history holds " + std::to_string(matches.size()) + " files for this one frop (" + files +
                         "); only " + host::quoted(firstId.toString() + ".json") +
                         " is its own: move the other copies out of the history folder");
        return kExitFailure;
    }
    if (matches.size() > 1)
        return usageError(options.id + " is the start of " + std::to_string(matches.size()) +
                              " frops' ids; give more of it",
                          "restore");
    const FropHistoryEntry& entry = matches.front().entry;

    // The --only paths are checked before the Trash or the journal is touched, so one unknown path
    // ends the command with nothing moved.
    std::unordered_set<std::string> recorded;
    for (const auto& item : entry.items) recorded.insert(item.originalPath);
    for (const auto& item : only)
        if (!recorded.contains(item)) return usageError("--only " + item + ": not an item of this frop", "restore");
    const std::vector<PlannedPutBack> planned = PutBack::plannedItems(entry, only);
    if (planned.empty()) {
        printMessage(entry.id.toString(), "nothing of this frop of " + entry.appName + " is in the Trash");
        return kExitFailure;
    }
    const std::string home = host::resolvedHomeFolder();

    if (options.dryRun) {
        // Each item as the real run would take it: the same checks, the same
        // messages, and the same exit status.
        {
            // The lock is only tried: the entry it yields is not used, and the probe goes out of
            // scope before the items are checked. An exception is reported with its own text, an
            // empty result as a busy entry.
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
        host::TrashPutBackRun trash(host::currentTrashSettings());
        // Runs parallel to planned: refusals[i] belongs to planned[i], and an empty one means the
        // item would be put back. Both output forms below rely on the equal order and length.
        std::vector<std::optional<std::string>> refusals;
        for (const auto& item : planned) refusals.push_back(PutBack::refusal(item, trash));
        const bool wouldComplete =
            std::none_of(refusals.begin(), refusals.end(), [](const auto& refusal) { return refusal.has_value(); });
        if (options.json) {
            nlohmann::json items = nlohmann::json::array();
            for (std::size_t i = 0; i < planned.size(); ++i) {
                nlohmann::json json = planJson(planned[i].item, planned[i].state);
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
        // Counts only the items without a refusal. With three planned and one refused, two lines
        // and "2 items" go to standard output, the refusal is printed as a message, and the exit
        // status is a failure.
        std::size_t would = 0;
        for (std::size_t i = 0; i < planned.size(); ++i) {
            const Item& item = planned[i].item;
            if (refusals[i]) {
                printMessage(item.originalPath, *refusals[i]);
                continue;
            }
            ++would;
            std::cout << "would put back\t" << storedString(item.kind) << '\t'
                      << host::abbreviatingWithTilde(item.originalPath, home) << '\n';
        }
        std::cout << countText(would) << '\n';
        return wouldComplete ? kExitSuccess : kExitFailure;
    }
    // This also holds with --json: the question stays off standard output, so the document there
    // remains parseable.
    if (!options.yes) {
        auto terminal = host::TerminalInput::open();
        // Having no terminal is not taken as consent; a script has to pass --yes.
        if (!terminal) return usageError("no terminal to ask before putting files back; pass --yes", "restore");
        // The number asked about is that of the planned items, so it may be higher than the number
        // put back in the end. Declining exits with the failure status, which lets a caller tell
        // it from a finished run.
        if (!confirmed(*terminal, planned.size(), entry.appName)) {
            printMessage("nothing was put back");
            return kExitFailure;
        }
    }

    // With --json the listener stays empty, so that standard output carries nothing but the
    // document. Otherwise each line is flushed at once, to show progress while later items are
    // still being moved.
    PutBackListener report;
    if (!options.json)
        report = [&](const std::string& path) {
            std::cout << "Put back\t" << host::abbreviatingWithTilde(path, home) << '\n' << std::flush;
        };
    const PutBackResult result = PutBack::run(entry, history, only, report);
    for (const auto& failure : result.failures) printMessage(failure.path, failure.reason);
    if (result.historyError) printMessage(*result.historyError);

    // The last condition matters when nothing failed and yet nothing was moved: that is no success
    // either. A history error alone also makes the run incomplete, even with every file back in
    // place.
    const bool complete = result.failures.empty() && !result.historyError && !result.putBack.empty();
    if (options.json) {
        // The values point into result.failures, which must not change while the map is in use. If
        // a path failed more than once, try_emplace keeps the first reason.
        std::unordered_map<std::string, const std::string*> reasons;
        for (const auto& failure : result.failures) reasons.try_emplace(failure.path, &failure.reason);
        nlohmann::json items = nlohmann::json::array();
        for (const auto& step : planned) {
            // The state now, after the run.
            nlohmann::json json = planJson(step.item, putBackState(step.item));
            if (const auto reason = reasons.find(step.item.originalPath); reason != reasons.end())
                json["errorMessage"] = *reason->second;
            items.push_back(std::move(json));
        }
        // Two items back and one failure give "partial"; no item back gives "failed", whatever the
        // reason.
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
        // A run that fell short prints no total here; its messages have already gone out above.
        std::cout << "Put back: " << countText(result.putBack.size()) << " of " << entry.appName << '\n';
    }
    return complete ? kExitSuccess : kExitFailure;
}

}  // namespace skarbo::cli
