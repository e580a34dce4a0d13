#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <thread>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/text/text.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "host/fs/io.h"
#include "frop/history_search.h"
#include "frop/put_back.h"

namespace skarbo::cli {

namespace {

// Local time to the second; the stored number itself for a date no
// calendar can show (the file may hold anything).
std::string localTimeText(double secondsSinceReferenceDate) {
    const double unix = secondsSinceReferenceDate + kReferenceDateOffset;
    if (!isoDateText(secondsSinceReferenceDate)) return nlohmann::json(secondsSinceReferenceDate).dump();
    const auto seconds = static_cast<std::time_t>(std::floor(unix));
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One line per entry, then one indented line per item, written out in
// blocks as the entries are formatted. Stops at the first failed write.
bool writeHistoryText(std::ostream& out, const std::vector<FropHistoryEntry>& entries) {
    const std::string home = host::resolvedHomeFolder();
    std::string chunk;
    for (std::size_t i = 0; i < entries.size() && out; ++i) {
        const FropHistoryEntry& entry = entries[i];
        chunk += localTimeText(entry.date);
        chunk += '\t';
        chunk += entry.appName;
        chunk += '\t';
        chunk += entry.bundleIdentifier ? std::string_view(*entry.bundleIdentifier) : std::string_view("-");
        chunk += '\n';
        for (const auto& item : entry.items) {
            const auto putBack = putBackResultText(putBackState(item));
            chunk += "  ";
            chunk += putBack ? std::string_view(*putBack) : resultText(item.outcome);
            chunk += '\t';
            chunk += storedString(item.kind);
            chunk += '\t';
            chunk += host::abbreviatingWithTilde(item.originalPath, home);
            if (auto note = matchNote(item.match)) {
                chunk += '\t';
                chunk += *note;
            }
            if (item.errorMessage) {
                chunk += '\t';
                chunk += *item.errorMessage;
            }
            chunk += '\n';
        }
        if (chunk.size() >= kOutputBlock || i + 1 == entries.size()) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    return static_cast<bool>(out.flush());
}

// What FropHistory::load gives, the same entries in the same order, with
// the files read and decoded on two threads: for a long history that is
// most of the command's work.
FropHistory::Snapshot loadHistory(const FropHistory& history) {
    const std::vector<std::string> files = history.entryFiles();
    std::vector<std::optional<FropHistoryEntry>> read(files.size());
    // Each thread takes every other run of files.
    constexpr std::size_t kRun = 64;
    const auto readRuns = [&files, &read](std::size_t firstRun) {
        for (std::size_t first = firstRun * kRun; first < files.size(); first += 2 * kRun) {
            const std::size_t end = std::min(first + kRun, files.size());
            for (std::size_t i = first; i < end; ++i)
                if (const auto bytes = host::readWholeFile(files[i])) read[i] = decodeHistoryEntry(*bytes);
        }
    };
    std::thread second(readRuns, 1);
    readRuns(0);
    second.join();

    FropHistory::Snapshot snapshot;
    snapshot.entries.reserve(files.size());
    for (auto& entry : read) {
        if (entry)
            snapshot.entries.push_back(std::move(*entry));
        else
            ++snapshot.unreadableCount;
    }
    std::stable_sort(snapshot.entries.begin(), snapshot.entries.end(),
                     [](const FropHistoryEntry& a, const FropHistoryEntry& b) { return a.date > b.date; });
    return snapshot;
}

}  // namespace

int historyCommand(const HistoryOptions& options) {
    const FropHistory history;
    FropHistory::Snapshot snapshot;
    try {
        snapshot = loadHistory(history);
    } catch (const std::exception& error) {
        printMessage(error.what());
        if (options.json) std::cout << printable({{"historyError", error.what()}}) << '\n';
        return kExitFailure;
    }
    // Only a search makes a narrowed copy; without one the loaded list is
    // printed as it is.
    std::vector<FropHistoryEntry> found;
    const bool searching = !host::trimmingWhiteSpaceAndLineBreaks(options.search).empty();
    if (searching) found = searchHistory(snapshot.entries, options.search);
    const std::vector<FropHistoryEntry>& entries = searching ? found : snapshot.entries;

    if (snapshot.unreadableCount > 0)
        printMessage(history.directory, snapshot.unreadableCount == 1
                                             ? std::string("1 history entry could not be read")
                                             : std::to_string(snapshot.unreadableCount) +
                                                   " history entries could not be read");
    const bool written = options.json ? writeHistoryDocument(std::cout, entries, snapshot.unreadableCount)
                                      : writeHistoryText(std::cout, entries);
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
