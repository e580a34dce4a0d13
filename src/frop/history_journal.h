#pragma once
// One run's writer of its history entry.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/fs/unique_fd.h"

#include "frop/frop_history.h"
#include "host/storage/open_folder.h"

namespace skarbo {

// The folder is created and opened by the first save, and every later save
// goes into that same folder, whatever happens to its path meanwhile. The
// first save also removes the temporary files that interrupted saves left
// behind, when the index of unfinished entries tells of an interrupted run
// (or is not complete yet).
//
// A frop changes one item at a time, and rewriting the whole file for each
// change would make a run's cost grow with the square of its size. So while
// a run goes on, its file is kept in the slotted form (encodeSlottedHistoryEntry):
// a change of one item rewrites that item's slot in place
// (host::writeInPlace); the file never stops being a valid entry. finish()
// puts the file back in the form encodeHistoryEntry gives. A reader that
// reads the file at the very moment a slot is rewritten may see that slot
// half old, half new, and count the file unreadable for that one load; the
// History window loads again when the run ends. A slot carries a check of
// its item (history_codec.h), so a slot a cut-short write left half old,
// half new never reads as an item: the file is unreadable until the next
// run's first save mends it from the copy aside.
//
// The journal holds the advisory lock (host/fs/file_lock.h) of the file it
// wrote last, from its first save to its end: every whole-file write locks
// the new file before it takes the entry's name, and lets the old one go
// after. A run that rewrites an entry it did not write (a put back, the
// recovery of an interrupted run) takes the lock with lockEntry first, so
// no two runs ever write one entry, and a run's own file is never changed
// under it.
//
// The journal also keeps the entry's marker in the index of unfinished
// entries (unfinished_entries.h): made durable before the first save that
// gives an item "moving" or "puttingBack", removed by finish(), or at the
// journal's end, once its last save left no such item.
class FropHistory::Journal {
public:
    explicit Journal(const FropHistory& history);
    Journal(Journal&&) noexcept;
    Journal& operator=(Journal&&) noexcept;
    ~Journal();

    // For a run that rewrites an existing entry: takes the lock of the file
    // of the entry `id`, without waiting, and reads the entry from it.
    // Nothing when another run holds the lock. Throws host::Failure when the
    // file cannot be opened or read, or does not hold that entry. `mend`
    // false leaves torn files of the folder as they are (for a look that
    // changes nothing); the journal's first save mends them then.
    std::optional<FropHistoryEntry> lockEntry(const host::Uuid& id, bool mend = true);

    // As FropHistory::save. Throws host::Failure.
    void save(const FropHistoryEntry& entry);
    // The same, for a run that must go on to report: the description of
    // a failed write, never an exception.
    std::optional<std::string> trySave(const FropHistoryEntry& entry);

    // A save of a run that changed only the `count` items from `first`
    // on since its previous save through this journal. The first save of
    // an entry, a change of several items and an item that outgrew its
    // slot write the whole file (atomically, in a fresh slotted form);
    // any other change rewrites the item's slot in place. Each call is
    // one save for the seams and the store's onSaved. Throws host::Failure.
    //
    // `flushLater` leaves the flush of a change in place to the next
    // save or to finish(), for a change whose durability nothing else
    // waits for: an item's outcome, written after its move, is flushed
    // by the next item's "moving", which must be on the disk before that
    // item's move begins anyway.
    void saveItems(const FropHistoryEntry& entry, std::size_t first, std::size_t count = 1, bool flushLater = false);
    std::optional<std::string> trySaveItems(const FropHistoryEntry& entry, std::size_t first, std::size_t count = 1,
                                            bool flushLater = false);

    // As saveItems, but `count` items from `first` are written in place
    // together, with one flush, for changes that are each true on their
    // own (a batch of items marked "moving", the outcomes of a batch): a
    // kill inside the write may leave some of them written and the rest
    // not, never a part of one. The whole file is written, as saveItems
    // does, when the file is not slotted or an item outgrew its slot.
    void saveSlots(const FropHistoryEntry& entry, std::size_t first, std::size_t count, bool flushLater = false);
    std::optional<std::string> trySaveSlots(const FropHistoryEntry& entry, std::size_t first, std::size_t count,
                                            bool flushLater = false);

    // The end of a run: flushes what saveItems left unflushed, then
    // rewrites the file, atomically, as exactly the bytes of
    // encodeHistoryEntry when saveItems left it slotted; and, when the
    // entry has no item left "moving" or "puttingBack", removes its marker
    // from the index of unfinished entries.
    // `entry` must be what the last successful save wrote, or what
    // lockEntry read when nothing was saved. Not a save for the seams nor
    // for onSaved; returns the description of a failed write.
    std::optional<std::string> finish(const FropHistoryEntry& entry);

    // Removes the entry this journal holds from the index of unfinished
    // entries whatever it holds: for the recovery, once an entry has
    // nothing left for a later one to find (an item left "moving" that
    // never moved, its information file removed).
    void unmark();

private:
    struct Slots;
    void openFolder();
    void mendInterruptedWrites();
    void beginSave(const FropHistoryEntry& entry);
    void writeSlotted(const FropHistoryEntry& entry);

    void replaceWhole(const FropHistoryEntry& entry, std::string_view bytes);
    void saveInPlace(const FropHistoryEntry& entry, std::size_t first, std::size_t count, bool flushLater);
    // The index of unfinished entries, kept as the file changes.
    void markBeforeWrite(const FropHistoryEntry& entry, std::size_t first, std::size_t count);
    void noteWritten(const FropHistoryEntry& entry, std::size_t first, std::size_t count);
    void noteWhole(const FropHistoryEntry& entry);
    void unmarkWhenFinished();

    const FropHistory* history_;
    std::optional<host::OpenFolder> folder_;
    host::UniqueFd locked_;  // the entry's file whose lock this journal holds
    std::unique_ptr<Slots> slots_;  // while the file is slotted

    // What the entry's file says now, as far as the index is concerned:
    // which items are "moving" or "puttingBack", and how many.
    struct Unfinished;
    std::unique_ptr<Unfinished> unfinished_;
};

}  // namespace skarbo
