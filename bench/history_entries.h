#pragma once
// The History entries the History benchmarks write: five items of a made-up
// application each, one in seven failed, the others moved to the Trash,
// dated a minute apart; and the writing of an entry's file as a long
// History holds it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/records.h"
#include "frop/history_codec.h"
#include "frop/history_entry.h"
#include "host/system/uuid.h"

namespace skarbo::bench {

inline skarbo::FropHistoryEntry benchEntry(int n) {
    using Outcome = skarbo::FropHistoryEntry::Item::Outcome;
    skarbo::FropHistoryEntry entry;
    entry.id = skarbo::host::Uuid::random();
    entry.date = 700000000.0 + n * 61.25;
    entry.appName = "Application " + std::to_string(n);
    entry.bundleIdentifier = "com.example.application" + std::to_string(n);
    const std::string home = "/Users/someone";
    const std::string app = entry.appName + ".app";
    const std::pair<skarbo::ReviewItem::Kind, std::string> items[] = {
        {skarbo::ReviewItem::Kind::application, home + "/Applications/" + app},
        {skarbo::ReviewItem::Kind::support, home + "/Library/Application Support/" + *entry.bundleIdentifier},
        {skarbo::ReviewItem::Kind::caches, home + "/Library/Caches/" + *entry.bundleIdentifier},
        {skarbo::ReviewItem::Kind::preferences, home + "/Library/Preferences/" + *entry.bundleIdentifier + ".plist"},
        {skarbo::ReviewItem::Kind::savedState, home + "/Library/Saved Application State/" + *entry.bundleIdentifier + ".savedState"},
    };
    std::uint64_t inode = 1000000u + static_cast<std::uint64_t>(n) * 5u;
    for (const auto& [kind, path] : items) {
        skarbo::FropHistoryEntry::Item item;
        item.originalPath = path;
        item.kind = kind;
        item.match = n % 3 == 0 ? skarbo::ReviewItem::Match::name : skarbo::ReviewItem::Match::bundle;
        if (inode % 7 == 0) {
            item.outcome = Outcome::failed;
            item.errorMessage = "This item changed after the scan. Scan the app again to review it.";
        } else {
            item.outcome = Outcome::moved;
            item.trashPath = home + "/.local/share/Trash/files/" + std::to_string(inode);
            item.trashStamp = skarbo::FileStamp{66306, inode, 0040000, 0};
        }
        ++inode;
        entry.items.push_back(std::move(item));
    }
    return entry;
}

// Writes `entry` into the History folder `folder` under its own name,
// straight (a durable save per file would only slow the set-up down), and
// returns that name. Ends the benchmark when it cannot.
inline std::string writeEntryFile(const std::string& folder, const skarbo::FropHistoryEntry& entry) {
    const std::string bytes = skarbo::encodeHistoryEntry(entry);
    const std::string name = entry.id.toString() + ".json";
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror(path.c_str());
        std::exit(2);
    }
    ::close(fd);
    return name;
}

}  // namespace skarbo::bench
