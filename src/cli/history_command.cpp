#include <ctime>
#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "host/atomic_file.h"
#include "host/environment.h"
#include "host/format.h"
#include "trash/history_search.h"

namespace skarbo::cli {

namespace {

std::string localTimeText(double secondsSinceReferenceDate) {
    const auto unix = static_cast<std::time_t>(secondsSinceReferenceDate + kReferenceDateOffset);
    std::tm local{};
    ::localtime_r(&unix, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

int historyCommand(const Arguments& args) {
    std::string query;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--search") {
            if (i + 1 >= args.size()) return usageError("--search needs a text");
            query = args[++i];
        } else {
            return usageError("unexpected argument '" + args[i] + "' for history");
        }
    }

    FropHistory::Snapshot snapshot;
    try {
        snapshot = FropHistory().load();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    const auto entries = searchHistory(snapshot.entries, query);

    if (json) {
        // The entries exactly as the history files hold them.
        nlohmann::json array = nlohmann::json::array();
        for (const auto& entry : entries) array.push_back(nlohmann::json::parse(encodeHistoryEntry(entry)));
        std::cout << printable({{"entries", array}, {"unreadableCount", snapshot.unreadableCount}}) << '\n';
        return 0;
    }
    const std::string home = host::homeFolder();
    for (const auto& entry : entries) {
        std::cout << localTimeText(entry.date) << '\t' << entry.appName << '\t'
                  << entry.bundleIdentifier.value_or("-") << '\n';
        for (const auto& item : entry.items) {
            std::cout << "  " << resultText(item.outcome) << '\t' << storedString(item.kind) << '\t'
                      << host::abbreviatingWithTilde(item.originalPath, home);
            if (auto note = matchNote(item.match)) std::cout << '\t' << *note;
            if (item.errorMessage) std::cout << '\t' << *item.errorMessage;
            std::cout << '\n';
        }
    }
    if (snapshot.unreadableCount == 1)
        std::cout << "1 history entry could not be read.\n";
    else if (snapshot.unreadableCount > 1)
        std::cout << snapshot.unreadableCount << " history entries could not be read.\n";
    return 0;
}

}  // namespace skarbo::cli
