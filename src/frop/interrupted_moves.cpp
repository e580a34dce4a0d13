#include "frop/interrupted_moves.h"

#include <exception>

#include "frop/history_journal.h"
#include "frop/put_back.h"
#include "host/trash/trash_folders.h"
#include "host/trash/trash_info.h"

namespace skarbo {

void recoverInterruptedMoves(const FropHistory& history) {
    using Item = FropHistoryEntry::Item;
    const host::TrashSettings settings = host::currentTrashSettings();
    for (const host::Uuid& id : history.interruptedEntryIds()) {
        FropHistory::Journal journal(history);
        std::optional<FropHistoryEntry> entry;
        try {
            entry = journal.lockEntry(id);
        } catch (const std::exception&) {
            continue;
        }
        // Held: its run goes on, and the items it has "moving" are its own.
        if (!entry) continue;
        bool changed = false;
        for (Item& item : entry->items) {
            if (item.outcome == Item::Outcome::moving) {
                if (const auto trashed = trashedItemOf(item)) {
                    // Stopped right after the rename: the item is in the Trash.
                    item.outcome = Item::Outcome::moved;
                    item.trashPath = trashed->trashPath;
                    item.trashStamp = trashed->identity;
                    changed = true;
                } else if (item.trashInfoPath) {
                    host::removeUnusedTrashInfo(*item.trashInfoPath, item.originalPath);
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
    }
}

}  // namespace skarbo
