#include "frop/interrupted_moves.h"

#include <exception>

#include "frop/history_journal.h"
#include "frop/put_back.h"
#include "frop/unfinished_entries.h"
#include "host/fs/file_status.h"
#include "host/storage/open_folder.h"
#include "host/trash/trash_folders.h"
#include "host/trash/trash_info.h"

namespace skarbo {

namespace {

// A marked entry without a file: a first save cut short (what it left was
// removed by the lock's mend), or a file removed by hand. Its marker goes;
// should the file have appeared meanwhile (a run that marked its entry
// and saves it just now), the marker comes back, as that run's own check
// after its first save would put it back too.
void forgetEntryWithoutFile(const FropHistory& history, const host::Uuid& id) {
    const std::string file = history.directory + "/" + id.toString() + ".json";
    const auto missing = [&] {
        const auto status = host::linkStatus(file);
        return !status && status.error().missing();
    };
    if (!missing()) return;
    auto folder = host::openExistingFolder(history.directory);
    if (!folder) return;
    UnfinishedEntries::unmark(*folder, id);
    if (!missing()) static_cast<void>(UnfinishedEntries::mark(*folder, id));
}

}  // namespace

void recoverInterruptedMoves(const FropHistory& history) {
    using Item = FropHistoryEntry::Item;
    const host::TrashSettings settings = host::currentTrashSettings();
    for (const host::Uuid& id : history.interruptedEntryIds()) {
        FropHistory::Journal journal(history);
        std::optional<FropHistoryEntry> entry;
        try {
            entry = journal.lockEntry(id);
        } catch (const std::exception&) {
            forgetEntryWithoutFile(history, id);
            continue;
        }
        // Held: its run goes on, and the items it has "moving" are its own.
        if (!entry) continue;
        bool changed = false;
        // Whether anything is left for a later recovery to do: an item
        // left "moving" that never moved stays so, but once its
        // information file is gone there is nothing more to find.
        bool settled = true;
        for (Item& item : entry->items) {
            if (item.outcome == Item::Outcome::moving) {
                if (const auto trashed = trashedItemOf(item)) {
                    // Stopped right after the rename: the item is in the Trash.
                    item.outcome = Item::Outcome::moved;
                    item.trashPath = trashed->trashPath;
                    item.trashStamp = trashed->identity;
                    changed = true;
                } else if (item.trashInfoPath) {
                    if (!host::removeUnusedTrashInfo(*item.trashInfoPath, item.originalPath)) {
                        const auto info = host::linkStatus(*item.trashInfoPath);
                        if (info || !info.error().missing()) settled = false;
                    }
                }
            }
            if (item.puttingBack) {
                if (const auto trashed = trashedItemOf(item)) {
                    host::removeLeftOverTrashInfo(*trashed, settings);
                    if (host::isBackInPlace(*trashed) && !item.putBackDate)
                        item.putBackDate = secondsSinceReferenceDateNow();
                }
                item.puttingBack = false;
                changed = true;
            }
        }
        if (changed && journal.trySave(*entry)) continue;
        // Nothing left unfinished: the entry leaves the index.
        journal.finish(*entry);
        if (settled) journal.unmark();
    }
}

}  // namespace skarbo
