/*
 * Prints the stored history to standard output, as tab-separated text or as one JSON document. The
 * command passes a formatting callback to formatHistory, which runs it on worker threads and
 * returns the entries as finished text, newest first. Writing starts only after the last entry is
 * formatted, so an exception on the way leaves no half-printed listing behind.
 */
#include <cmath>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/history_listing.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/text/text.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "frop/history_search.h"
#include "frop/put_back.h"

namespace skarbo::cli {

namespace {

// Local time to the second; the stored number itself for a date no
// calendar can show (the file may hold anything).
std::string localTimeText(double secondsSinceReferenceDate) {
    const double unix = secondsSinceReferenceDate + kReferenceDateOffset;
    // This check must come before the cast below: converting NaN, an infinity or a number beyond
    // time_t's range to an integer is undefined.
    if (!isoDateText(secondsSinceReferenceDate)) return nlohmann::json(secondsSinceReferenceDate).dump();
    // Rounds down rather than toward zero, so a fraction before 1970 stays in its own second: -0.5
    // becomes -1, where a bare cast would give 0.
    const auto seconds = static_cast<std::time_t>(std::floor(unix));
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One line for the entry, then one indented line per item.
void appendHistoryText(std::string& out, const FropHistoryEntry& entry, const std::string& home,
                       PutBackStates& states) {
    out += localTimeText(entry.date);
    out += '\t';
    out += entry.appName;
    out += '\t';
    out += entry.bundleIdentifier ? std::string_view(*entry.bundleIdentifier) : std::string_view("-");
    out += '\n';
    for (const auto& item : entry.items) {
        // A put-back result, when there is one, takes the place of the outcome recorded in the
        // entry.
        const auto putBack = putBackResultText(states.of(item));
        out += "  ";
        out += putBack ? std::string_view(*putBack) : resultText(item.outcome);
        out += '\t';
        out += storedString(item.kind);
        out += '\t';
        out += host::abbreviatingWithTilde(item.originalPath, home);
        // The note and the error have no placeholder: without a note, the error message moves up
        // to the fourth column.
        if (auto note = matchNote(item.match)) {
            out += '\t';
            out += *note;
        }
        if (item.errorMessage) {
            out += '\t';
            out += *item.errorMessage;
        }
        out += '\n';
    }
}

}  // namespace

int historyCommand(const HistoryOptions& options) {
    const FropHistory history;
    const std::string home = options.json ? std::string() : host::resolvedHomeFolder();
    FormattedHistory formatted;
    try {
        // Runs on several threads at once: the captures are only read, while `out` and `states`
        // belong to the calling worker.
        formatted = formatHistory(history, options.search,
                                  [&options, &home](std::string& out, const FropHistoryEntry& entry,
                                                    PutBackStates& states) {
                                      if (options.json)
                                          appendHistoryEntryJson(out, entry, states);
                                      else
                                          appendHistoryText(out, entry, home, states);
                                  });
    } catch (const std::exception& error) {
        printMessage(error.what());
        // With --json, standard output still gets a document on failure, holding "formatVersion"
        // and "historyError".
        if (options.json) std::cout << printable({{"historyError", error.what()}}) << '\n';
        return kExitFailure;
    }

    // Unreadable entries are reported but don't fail the command; the readable ones are still
    // listed.
    if (formatted.unreadableCount > 0)
        printMessage(history.directory, formatted.unreadableCount == 1
                                            ? std::string("1 history entry could not be read")
                                            : std::to_string(formatted.unreadableCount) +
                                                  " history entries could not be read");
    // The entries are views into formatted.blocks, so `formatted` has to stay alive and unchanged
    // until the write returns.
    const bool written = options.json ? writeHistoryDocument(std::cout, formatted.entries, formatted.unreadableCount)
                                      : writeInBlocks(std::cout, formatted.entries);
    if (!written) {
        // A reader that went away (a closed pipe, when the signal is
        // ignored) or a full disk: the listing is cut short, which is not
        // a success.
        printMessage("The history could not be written to standard output.");
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace skarbo::cli
