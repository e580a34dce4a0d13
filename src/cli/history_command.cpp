#include <cmath>
#include <ctime>
#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "host/atomic_file.h"
#include "host/environment.h"
#include "host/format.h"
#include "trash/history_search.h"
#include "trash/put_back.h"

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

}  // namespace

int historyCommand(const HistoryOptions& options) {
    const FropHistory history;
    FropHistory::Snapshot snapshot;
    try {
        snapshot = history.load();
    } catch (const std::exception& error) {
        printMessage(error.what());
        if (options.json) std::cout << printable({{"historyError", error.what()}}) << '\n';
        return kExitFailure;
    }
    const auto entries = searchHistory(snapshot.entries, options.search);

    if (snapshot.unreadableCount > 0)
        printMessage(history.directory, snapshot.unreadableCount == 1
                                             ? std::string("1 history entry could not be read")
                                             : std::to_string(snapshot.unreadableCount) +
                                                   " history entries could not be read");
    if (options.json) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& entry : entries) array.push_back(historyEntryJson(entry));
        std::cout << printable({{"entries", array}, {"unreadableCount", snapshot.unreadableCount}}) << '\n';
        return kExitSuccess;
    }
    const std::string home = host::homeFolder();
    for (const auto& entry : entries) {
        std::cout << localTimeText(entry.date) << '\t' << entry.appName << '\t'
                  << entry.bundleIdentifier.value_or("-") << '\n';
        for (const auto& item : entry.items) {
            const auto putBack = putBackResultText(putBackState(item));
            std::cout << "  " << (putBack ? *putBack : std::string(resultText(item.outcome))) << '\t' << storedString(item.kind) << '\t'
                      << host::abbreviatingWithTilde(item.originalPath, home);
            if (auto note = matchNote(item.match)) std::cout << '\t' << *note;
            if (item.errorMessage) std::cout << '\t' << *item.errorMessage;
            std::cout << '\n';
        }
    }
    return kExitSuccess;
}

}  // namespace skarbo::cli
