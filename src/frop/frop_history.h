#pragma once
// The history store: one JSON file per frop in the user's history folder,
// written before anything moves and rewritten after every change of an
// item's outcome, so an interrupted run can still be read afterwards.
// A run writes through its journal (frop/history_journal.h); the file form
// is the codec's (frop/history_codec.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frop/history_entry.h"
#include "host/storage/atomic_write_seams.h"

namespace skarbo {

// Called by FropHistory::readEntries on worker `worker` (counted from 0)
// for the entry file at place `index` of entryFiles(), with its entry, or
// nullptr when the file could not be read or decoded (load() counts those
// as unreadable). The entry is the caller's to change or move from.
using HistoryEntryVisitor = std::function<void(unsigned worker, std::size_t index, FropHistoryEntry* entry)>;

// Called after each save of an entry that reached the disk, with the entry
// it wrote: how a caller follows a run item by item as it goes.
using HistorySaveListener = std::function<void(const FropHistoryEntry& entry)>;

// For tests that interrupt or break a run at a chosen save.
struct FropHistorySeams {
    // Called before each save; a message makes that save throw
    // host::Failure with it, and nothing is written.
    std::function<std::optional<std::string>(const FropHistoryEntry&)> saveFault;
    // Passed to each save's atomic write, to break or stop it at a step.
    host::AtomicWriteFault writeFault;

    // Seams whose saveFault fails the `n`th save (counting from 1) made
    // through them, and every copy of them, with `message`.
    static FropHistorySeams failingSave(int n, std::string message);
};

struct FropHistory {
    struct Snapshot {
        std::vector<FropHistoryEntry> entries;  // newest first
        std::int64_t unreadableCount = 0;       // ".json" files that could not be read or decoded
    };

    class Journal;

    std::string directory;
    HistorySaveListener onSaved;
    FropHistorySeams seams;  // for tests

    // The user's history folder:
    // ~/Library/Application Support/org.skarbo.Skarbo/History; empty when
    // the home folder cannot be found.
    FropHistory();
    // `testSeams` is for tests.
    explicit FropHistory(std::string folder, HistorySaveListener listener = {}, FropHistorySeams testSeams = {});

    static std::string defaultDirectory();

    // Writes or replaces the entry's file "<ID>.json", creating the folder
    // and its missing parents with mode 0700 first. Throws host::Failure.
    void save(const FropHistoryEntry& entry) const;

    // Every entry of the folder, newest first (equal dates keep listing
    // order). A folder that does not exist is an empty history; throws
    // host::Failure, naming the folder and the reason, when it cannot be
    // listed for any other reason (a file in its place, a loop of links, no
    // access), and when there is no folder because there is no home.
    Snapshot load() const;

    // The paths of the entry files load() reads, in listing order, for a
    // reader that takes them in its own order or a few at a time. Throws as
    // load() does; a folder that does not exist has none.
    std::vector<std::string> entryFiles() const;

    // Reads and decodes every entry file, the files of entryFiles() in the
    // same order and the same way load() does, on up to `threads` threads
    // (the calling one among them), and
    // hands each to `visit` on the thread that decoded it, without keeping
    // any: for a caller that makes something smaller of each entry, or
    // that would otherwise wait for the reads one by one. Files are taken
    // in runs, in listing order within a run. Returns the number of files.
    // Throws as load() does, and what `visit` throws (on this thread, once
    // every worker has stopped).
    std::size_t readEntries(unsigned threads, const HistoryEntryVisitor& visit) const;

    // The items that runs stopped inside their move left "moving", in every
    // entry of the folder that reads: each may or may not have moved, and
    // may have a Trash information file reserved for it. A folder or file
    // that cannot be read has none to tell of.
    std::vector<FropHistoryEntry::Item> interruptedMoves() const;

    // The ids of the entries, each in its own file "<ID>.json", that a run
    // stopped inside an item's move or put back may have left unfinished:
    // an item "moving" or marked "puttingBack". Whether the run is over is
    // for the caller to find out, by the entry's lock. Read from the index
    // of unfinished entries (unfinished_entries.h), not from the entries:
    // only a History that has no index yet is read whole, once.
    std::vector<host::Uuid> interruptedEntryIds() const;

    // The paths of the files of the folder that hold the entry `id`: more
    // than one when a file was copied.
    std::vector<std::string> filesOfEntry(const host::Uuid& id) const;
};

}  // namespace skarbo
