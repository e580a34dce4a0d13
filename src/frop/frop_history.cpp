#include "frop/frop_history.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "frop/history_codec.h"
#include "frop/history_journal.h"
#include "frop/unfinished_entries.h"
#include "host/fs/folder_files.h"
#include "host/fs/io.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/system/environment.h"

namespace skarbo {

namespace {

// The bytes of the history file at `path`; nothing when it cannot be read,
// which a history counts, or passes over, as it does a file that does not
// decode.
std::optional<std::string> readEntryFile(const std::string& path) {
    auto bytes = host::readWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

bool isEntryFile(const host::FolderEntry& file) {
    return host::pathExtension(file.name) == "json";  // case-sensitive: ".JSON" is not ours
}

}  // namespace

FropHistorySeams FropHistorySeams::failingSave(int n, std::string message) {
    FropHistorySeams seams;
    // Shared so that copies of the store (it is passed by value) count together.
    auto count = std::make_shared<int>(0);
    seams.saveFault = [count, n, message = std::move(message)](const FropHistoryEntry&) -> std::optional<std::string> {
        if (++*count == n) return message;
        return std::nullopt;
    };
    return seams;
}

FropHistory::FropHistory() : directory(defaultDirectory()) {}

FropHistory::FropHistory(std::string folder, HistorySaveListener listener, FropHistorySeams testSeams)
    : directory(std::move(folder)), onSaved(std::move(listener)), seams(std::move(testSeams)) {}

std::string FropHistory::defaultDirectory() {
    // Without a home folder there is no history folder: an empty path, which
    // load() refuses, rather than one under "/" or the working folder.
    const std::string home = host::homeFolder();
    if (home.empty()) return {};
    return home + "/Library/Application Support/" + std::string(kOwnIdentifier) + "/History";
}

void FropHistory::save(const FropHistoryEntry& entry) const { Journal(*this).save(entry); }

FropHistory::Snapshot FropHistory::load() const {
    Snapshot snapshot;
    if (directory.empty()) throw host::Failure({host::ErrorCode::system, ENOENT, host::missingHomeFolderMessage()});
    // Hidden names are skipped by the listing: that is also what keeps a
    // temporary file left by an interrupted save from being read. Only the
    // names are needed: whatever is not a readable regular file fails its
    // read and counts as unreadable.
    const auto listing = host::listFolder(directory, host::EntryProperties::skipped);
    // Only a folder that is not there is an empty history. One that cannot be
    // listed (a file in its place, a loop of links, no access) may hold
    // entries: saying "no frops" then would be a lie.
    if (!listing && listing.error().missing()) return snapshot;
    if (!listing)
        throw host::Failure({host::ErrorCode::system, listing.error().systemError,
                             "Could not read the history folder “" + directory + "”: " +
                                 host::systemReason(listing.error().systemError)});

    snapshot.entries.reserve(listing->size());
    for (const host::FolderEntry& file : *listing) {
        if (!isEntryFile(file)) continue;
        const auto bytes = readEntryFile(file.path);
        auto entry = bytes ? decodeHistoryEntry(*bytes) : std::nullopt;
        if (!entry) {
            ++snapshot.unreadableCount;
            continue;
        }
        snapshot.entries.push_back(std::move(*entry));
    }
    std::stable_sort(snapshot.entries.begin(), snapshot.entries.end(),
                     [](const FropHistoryEntry& a, const FropHistoryEntry& b) { return a.date > b.date; });
    return snapshot;
}

std::vector<std::string> FropHistory::entryFiles() const {
    std::vector<std::string> paths;
    if (directory.empty()) throw host::Failure({host::ErrorCode::system, ENOENT, host::missingHomeFolderMessage()});
    const auto listing = host::listFolder(directory, host::EntryProperties::skipped);
    if (!listing && listing.error().missing()) return paths;
    if (!listing)
        throw host::Failure({host::ErrorCode::system, listing.error().systemError,
                             "Could not read the history folder “" + directory + "”: " +
                                 host::systemReason(listing.error().systemError)});
    paths.reserve(listing->size());
    for (const host::FolderEntry& file : *listing)
        if (isEntryFile(file)) paths.push_back(file.path);
    return paths;
}

std::size_t FropHistory::readEntries(unsigned threads, const HistoryEntryVisitor& visit) const {
    if (directory.empty()) throw host::Failure({host::ErrorCode::system, ENOENT, host::missingHomeFolderMessage()});
    // The folder is opened once and each file read by its name in it: with
    // many entries, walking the whole path for each file is a good part of
    // the cost of reading it.
    auto opened = host::FolderFiles::open(directory);
    if (!opened && opened.error().missing()) return 0;
    if (!opened)
        throw host::Failure({host::ErrorCode::system, opened.error().systemError,
                             "Could not read the history folder “" + directory + "”: " +
                                 host::systemReason(opened.error().systemError)});
    const host::FolderFiles& folder = *opened;
    std::vector<const std::string*> files;
    files.reserve(folder.names().size());
    for (const std::string& name : folder.names())
        if (host::pathExtension(name) == "json") files.push_back(&name);

    // Runs of files, handed out in order to whichever worker asks next: a
    // run is long enough that the workers rarely meet at the counter.
    constexpr std::size_t kRun = 64;
    std::atomic<std::size_t> nextRun{0};
    std::atomic<bool> stop{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&](unsigned worker) {
        try {
            host::FolderFiles::Reader reader(folder);
            for (;;) {
                const std::size_t first = nextRun.fetch_add(1, std::memory_order_relaxed) * kRun;
                if (first >= files.size() || stop.load(std::memory_order_relaxed)) return;
                const std::size_t end = std::min(first + kRun, files.size());
                for (std::size_t i = first; i < end; ++i) {
                    const auto bytes = reader.read(*files[i]);
                    auto entry = bytes ? decodeHistoryEntry(*bytes) : std::nullopt;
                    visit(worker, i, entry ? &*entry : nullptr);
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    // More threads than runs would only wait.
    const std::size_t runs = (files.size() + kRun - 1) / kRun;
    const auto count = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(runs, 1)));
    std::vector<std::thread> workers;
    workers.reserve(count - 1);
    try {
        for (unsigned worker = 1; worker < count; ++worker) workers.emplace_back(work, worker);
    } catch (...) {
        // No thread to spare: the ones started, and this one, do the work.
    }
    work(0);
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    return files.size();
}

std::vector<FropHistoryEntry::Item> FropHistory::interruptedMoves() const {
    std::vector<FropHistoryEntry::Item> interrupted;
    if (directory.empty()) return interrupted;
    // As for load(), only the names are needed.
    const auto listing = host::listFolder(directory, host::EntryProperties::skipped);
    if (!listing) return interrupted;
    // This runs before every frop, over the whole history, so it does not
    // decode every file: over 10,000 entries of five items that took about
    // 0.8 s, where reading the files took 0.3 s and searching their bytes
    // added next to nothing. Only a file that holds the stored string can
    // have an item left "moving"; those few are decoded, so a match anywhere
    // else in a file counts for nothing. A file that spells the string with
    // escapes, as no writer of the history does, is passed over.
    const std::string moving = "\"" + std::string(storedString(FropHistoryEntry::Item::Outcome::moving)) + "\"";
    for (const host::FolderEntry& file : *listing) {
        if (!isEntryFile(file)) continue;
        const auto bytes = readEntryFile(file.path);
        if (!bytes || bytes->find(moving) == std::string::npos) continue;
        const auto entry = decodeHistoryEntry(*bytes);
        if (!entry) continue;
        for (const auto& item : entry->items)
            if (item.outcome == FropHistoryEntry::Item::Outcome::moving) interrupted.push_back(item);
    }
    return interrupted;
}

std::vector<host::Uuid> FropHistory::interruptedEntryIds() const {
    std::vector<host::Uuid> ids;
    if (directory.empty()) return ids;
    // A marker whose entry has no file (a first save cut short) is one too:
    // the recovery removes what that save left, then the marker.
    const auto marked = UnfinishedEntries::marked(directory);
    ids = marked.ids;
    if (marked.complete) return ids;

    // No complete index yet (a History of builds that kept none): the
    // whole History is read this once, and the index made from what it
    // holds. The markers already there (of runs of this build) count too.
    const auto listing = host::listFolder(directory, host::EntryProperties::skipped);
    if (!listing) return ids;
    // Only a file that holds one of the stored strings is decoded.
    const std::string moving = "\"" + std::string(storedString(FropHistoryEntry::Item::Outcome::moving)) + "\"";
    const std::string puttingBack = "\"puttingBack\"";
    for (const host::FolderEntry& file : *listing) {
        if (!isEntryFile(file)) continue;
        const auto bytes = readEntryFile(file.path);
        if (!bytes || (bytes->find(moving) == std::string::npos && bytes->find(puttingBack) == std::string::npos))
            continue;
        const auto entry = decodeHistoryEntry(*bytes);
        // Only an entry's own file is written by its runs.
        if (!entry || file.name != entry->id.toString() + ".json") continue;
        if (std::find(ids.begin(), ids.end(), entry->id) == ids.end()) ids.push_back(entry->id);
    }
    UnfinishedEntries::adopt(directory, ids);
    return ids;
}

std::vector<std::string> FropHistory::filesOfEntry(const host::Uuid& id) const {
    std::vector<std::string> paths;
    if (directory.empty()) return paths;
    const auto listing = host::listFolder(directory, host::EntryProperties::skipped);
    if (!listing) return paths;
    for (const host::FolderEntry& file : *listing) {
        if (!isEntryFile(file)) continue;
        const auto bytes = readEntryFile(file.path);
        const auto entry = bytes ? decodeHistoryEntry(*bytes) : std::nullopt;
        if (entry && entry->id == id) paths.push_back(file.path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace skarbo
