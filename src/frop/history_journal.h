#pragma once
// One run's writer of its history entry.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "frop/frop_history.h"
#include "host/storage/open_folder.h"

namespace skarbo {

// The folder is created and opened by the first save, and every later save
// goes into that same folder, whatever happens to its path meanwhile. The
// first save also removes the temporary files that interrupted saves left
// behind.
//
// A frop changes one item at a time, and rewriting the whole file for each
// change would make a run's cost grow with the square of its size. So while
// a run goes on, its file is kept in the slotted form (encodeSlottedHistoryEntry):
// a change of one item rewrites that item's slot in place
// (host::writeInPlace); the file never stops being a valid entry. finish()
// puts the file back in the form encodeHistoryEntry gives. A reader that
// reads the file at the very moment a slot is rewritten may see that slot
// half old, half new, and count the file unreadable for that one load; the
// History window loads again when the run ends.
class FropHistory::Journal {
public:
    explicit Journal(const FropHistory& history);
    Journal(Journal&&) noexcept;
    Journal& operator=(Journal&&) noexcept;
    ~Journal();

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

    // The end of a run: flushes what saveItems left unflushed, then
    // rewrites the file, atomically, as exactly the bytes of
    // encodeHistoryEntry when saveItems left it slotted.
    // `entry` must be what the last successful save wrote. Not a save for
    // the seams nor for onSaved; returns the description of a failed write.
    std::optional<std::string> finish(const FropHistoryEntry& entry);

private:
    struct Slots;
    void openFolder();
    void beginSave(const FropHistoryEntry& entry);
    void writeSlotted(const FropHistoryEntry& entry);

    const FropHistory* history_;
    std::optional<host::OpenFolder> folder_;
    std::unique_ptr<Slots> slots_;  // while the file is slotted
};

}  // namespace skarbo
