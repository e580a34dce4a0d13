#include "frop/history_journal.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "frop/history_codec.h"
#include "frop/unfinished_entries.h"
#include "host/error/failure.h"
#include "host/fs/file_lock.h"
#include "host/fs/file_status.h"
#include "host/fs/io.h"
#include "host/fs/unique_fd.h"
#include "host/system/environment.h"
#include "host/storage/atomic_write.h"
#include "host/storage/mending.h"
#include "host/storage/write_in_place.h"

namespace skarbo {

// The file of the entry a run is writing, while it is slotted.
struct FropHistory::Journal::Slots {
    host::Uuid id;
    std::size_t count = 0;      // items
    std::size_t size = 0;       // bytes per slot
    std::uint64_t first = 0;    // offset of the first slot
    int file = -1;              // the file itself, open for writing in place (the journal's locked_)
    host::AsideFile aside;      // where its writes in place are copied first
};

struct FropHistory::Journal::Unfinished {
    host::Uuid id;
    std::vector<char> items;  // 1 for an item "moving" or "puttingBack"
    std::size_t count = 0;    // how many items are
    bool marked = false;      // the marker is known to be on the disk
    bool known = false;       // the file says what `items` say (not after a failed save)
    bool saved = false;       // this journal wrote the file
};

namespace {

bool isUnfinished(const FropHistoryEntry::Item& item) {
    return item.outcome == FropHistoryEntry::Item::Outcome::moving || item.puttingBack;
}

std::string fileNameOf(const FropHistoryEntry& entry) { return entry.id.toString() + ".json"; }

template <typename Save>
std::optional<std::string> reporting(Save&& save) {
    try {
        save();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("The history could not be written.");
    }
}

}  // namespace

FropHistory::Journal::Journal(const FropHistory& history) : history_(&history) {}
FropHistory::Journal::Journal(Journal&&) noexcept = default;
FropHistory::Journal& FropHistory::Journal::operator=(Journal&&) noexcept = default;
FropHistory::Journal::~Journal() {
    // A run stopped without finish() (a failed save) leaves no change unflushed.
    if (slots_) host::flushData(slots_->file);
    // A run that ends without finish() (a put back) has its marker removed
    // all the same once what it last wrote is finished.
    if (unfinished_ && unfinished_->saved) unmarkWhenFinished();
}

void FropHistory::Journal::markBeforeWrite(const FropHistoryEntry& entry, std::size_t first, std::size_t count) {
    const std::size_t end = std::min(entry.items.size(), first + count);
    // An entry this journal neither read nor wrote yet is new: it is
    // marked before its file is first written, so that a save cut short
    // leaves a marker for the next recovery to find what it left.
    bool any = !unfinished_ || unfinished_->id != entry.id;
    for (std::size_t i = first; i < end && !any; ++i) any = isUnfinished(entry.items[i]);
    if (unfinished_ && unfinished_->id == entry.id) {
        // Whatever this write holds, the file is not known until it is written.
        unfinished_->known = false;
        if (!any || unfinished_->marked) return;
    } else if (!any) {
        return;
    }
    // On the disk before the first such mark can reach the entry's file:
    // the recovery finds the entry by it.
    UnfinishedEntries::mark(*folder_, entry.id).value();
    if (!unfinished_ || unfinished_->id != entry.id) {
        unfinished_ = std::make_unique<Unfinished>();
        unfinished_->id = entry.id;
    }
    unfinished_->marked = true;
    unfinished_->known = false;
}

void FropHistory::Journal::noteWhole(const FropHistoryEntry& entry) {
    if (!unfinished_ || unfinished_->id != entry.id) {
        unfinished_ = std::make_unique<Unfinished>();
        unfinished_->id = entry.id;
    }
    unfinished_->items.assign(entry.items.size(), 0);
    unfinished_->count = 0;
    for (std::size_t i = 0; i < entry.items.size(); ++i)
        if (isUnfinished(entry.items[i])) {
            unfinished_->items[i] = 1;
            ++unfinished_->count;
        }
    unfinished_->known = true;
}

void FropHistory::Journal::noteWritten(const FropHistoryEntry& entry, std::size_t first, std::size_t count) {
    if (unfinished_ && unfinished_->id == entry.id && unfinished_->marked && !unfinished_->saved &&
        !UnfinishedEntries::isMarked(*folder_, entry.id)) {
        // A recovery that found the marker before the file existed took it
        // for a save cut short and removed it: it goes back, before
        // anything that needs it is written.
        UnfinishedEntries::mark(*folder_, entry.id).value();
    }
    if (!unfinished_ || unfinished_->id != entry.id || unfinished_->items.size() != entry.items.size()) {
        noteWhole(entry);
    } else {
        for (std::size_t i = first; i < std::min(entry.items.size(), first + count); ++i) {
            const char now = isUnfinished(entry.items[i]) ? 1 : 0;
            unfinished_->count += static_cast<std::size_t>(now) - static_cast<std::size_t>(unfinished_->items[i]);
            unfinished_->items[i] = now;
        }
        unfinished_->known = true;
    }
    unfinished_->saved = true;
}

void FropHistory::Journal::unmark() {
    if (!unfinished_ || !folder_) return;
    UnfinishedEntries::unmark(*folder_, unfinished_->id);
    unfinished_->marked = false;
}

void FropHistory::Journal::unmarkWhenFinished() {
    if (!unfinished_ || !unfinished_->known || unfinished_->count != 0 || !folder_) return;
    UnfinishedEntries::unmark(*folder_, unfinished_->id);
    unfinished_->marked = false;
}

void FropHistory::Journal::openFolder() {
    if (folder_) return;
    const auto before = host::linkStatus(history_->directory);
    folder_.emplace(host::createAndOpenFolder(history_->directory, 0700).value());
    // A History this run creates holds no entry of any build, so its index
    // is complete from the start: the first recovery after this run need
    // not read the History whole to learn that (by then it may have grown).
    if (!before && before.error().missing()) UnfinishedEntries::adopt(history_->directory, {});
    mendInterruptedWrites();
}

void FropHistory::Journal::mendInterruptedWrites() {
    // Only a run cut short leaves anything to mend or remove here, and a
    // run's entry is marked in the index from before its first write in
    // place to its end. So while the index is complete and marks nothing,
    // the folder, which grows with the History, is not listed. (A run cut
    // short inside its very first save, before its entry was marked,
    // leaves a hidden temporary file that waits for the next listing.)
    const auto marked = UnfinishedEntries::marked(history_->directory);
    if (marked.complete && marked.ids.empty()) return;
    // Only the temporary form of an entry's own file name is ours to remove.
    // A copy aside of a write in place mends its entry when a power cut tore
    // that write, which leaves a file that no longer reads.
    host::removeStaleTemporaryFiles(
        *folder_,
        [](std::string_view name) {
            return name.size() == 36 + 5 && name.ends_with(".json") &&
                   host::Uuid::fromString(name.substr(0, 36)).has_value();
        },
        [](std::string_view bytes) { return !decodeHistoryEntry(bytes).has_value(); });
}

// What every save does before it writes: the seam that may refuse it, then
// the folder, opened once.
void FropHistory::Journal::beginSave(const FropHistoryEntry& entry) {
    if (history_->seams.saveFault)
        if (auto message = history_->seams.saveFault(entry)) throw host::Failure({host::ErrorCode::system, 0, *message});
    openFolder();
}

// The whole file, atomically, its lock taken before it takes the name; the
// lock of the file it replaced goes after.
void FropHistory::Journal::replaceWhole(const FropHistoryEntry& entry, std::string_view bytes) {
    locked_ = host::writeFileAtomicallyLocked(*folder_, fileNameOf(entry), bytes, {history_->seams.writeFault}).value();
}

std::optional<FropHistoryEntry> FropHistory::Journal::lockEntry(const host::Uuid& id, bool mend) {
    if (history_->directory.empty())
        throw host::Failure({host::ErrorCode::system, ENOENT, host::missingHomeFolderMessage()});
    if (!folder_) {
        auto folder = host::openExistingFolder(history_->directory);
        if (!folder) throw host::Failure(std::move(folder).error());
        folder_.emplace(std::move(*folder));
        if (mend) mendInterruptedWrites();
    }
    const std::string name = id.toString() + ".json";
    const std::string path = folder_->path() + "/" + name;
    auto file = host::openLockedExclusively(folder_->descriptor(), name, path).value();
    if (!file) return std::nullopt;
    const auto bytes = host::readWholeOpenFile(file->get(), path).value();
    auto entry = decodeHistoryEntry(bytes);
    if (!entry || entry->id != id)
        throw host::Failure({host::ErrorCode::system, 0, "The history entry " + host::quoted(path) + " could not be read."});
    slots_.reset();
    locked_ = std::move(*file);
    unfinished_.reset();
    noteWhole(*entry);
    return entry;
}

void FropHistory::Journal::save(const FropHistoryEntry& entry) {
    beginSave(entry);
    const std::string bytes = encodeHistoryEntry(entry);
    markBeforeWrite(entry, 0, entry.items.size());
    slots_.reset();
    replaceWhole(entry, bytes);
    noteWritten(entry, 0, entry.items.size());
    if (history_->onSaved) history_->onSaved(entry);
}

std::optional<std::string> FropHistory::Journal::trySave(const FropHistoryEntry& entry) {
    return reporting([&] { save(entry); });
}

void FropHistory::Journal::writeSlotted(const FropHistoryEntry& entry) {
    slots_.reset();
    auto slotted = encodeSlottedHistoryEntry(entry);
    if (!slotted) {
        // No slot fits in a block: this run's saves write the whole file.
        replaceWhole(entry, encodeHistoryEntry(entry));
        return;
    }
    auto slots = std::make_unique<Slots>();
    replaceWhole(entry, slotted->bytes);
    slots->file = locked_.get();
    slots->id = entry.id;
    slots->count = entry.items.size();
    slots->size = slotted->slotSize;
    slots->first = slotted->firstSlot;
    slots_ = std::move(slots);
}

void FropHistory::Journal::saveInPlace(const FropHistoryEntry& entry, std::size_t first, std::size_t count,
                                       bool flushLater) {
    const bool slotted = slots_ && slots_->id == entry.id && slots_->count == entry.items.size() && count >= 1 &&
                         first < entry.items.size() && count <= entry.items.size() - first;
    std::string bytes;
    bool fits = slotted;
    for (std::size_t i = first; fits && i < first + count; ++i) {
        const auto slot = encodeHistorySlot(entry, i, slots_->size);
        if (slot)
            bytes += *slot;
        else
            fits = false;
    }
    markBeforeWrite(entry, first, count);
    if (fits) {
        try {
            // A write in place flushes every change of the file before it.
            host::writeSlotsInPlace(*folder_, fileNameOf(entry), slots_->file, slots_->first + first * slots_->size,
                                    bytes, slots_->size, slots_->aside, !flushLater, {history_->seams.writeFault})
                .value();
        } catch (...) {
            slots_.reset();  // what the slots hold now is not known
            throw;
        }
        noteWritten(entry, first, count);
    } else {
        // The first save, or an item grown out of its slot (a long
        // message): the whole file, with slots sized anew.
        writeSlotted(entry);
        noteWritten(entry, 0, entry.items.size());
    }
    if (history_->onSaved) history_->onSaved(entry);
}

void FropHistory::Journal::saveItems(const FropHistoryEntry& entry, std::size_t first, std::size_t count,
                                     bool flushLater) {
    beginSave(entry);
    // Several items at once (the rest of a run skipped) are one change,
    // which only a whole write keeps whole.
    if (count != 1) {
        markBeforeWrite(entry, 0, entry.items.size());
        writeSlotted(entry);
        noteWritten(entry, 0, entry.items.size());
        if (history_->onSaved) history_->onSaved(entry);
        return;
    }
    saveInPlace(entry, first, count, flushLater);
}

void FropHistory::Journal::saveSlots(const FropHistoryEntry& entry, std::size_t first, std::size_t count,
                                     bool flushLater) {
    beginSave(entry);
    saveInPlace(entry, first, count, flushLater);
}

std::optional<std::string> FropHistory::Journal::trySaveSlots(const FropHistoryEntry& entry, std::size_t first,
                                                              std::size_t count, bool flushLater) {
    return reporting([&] { saveSlots(entry, first, count, flushLater); });
}

std::optional<std::string> FropHistory::Journal::trySaveItems(const FropHistoryEntry& entry, std::size_t first,
                                                              std::size_t count, bool flushLater) {
    return reporting([&] { saveItems(entry, first, count, flushLater); });
}

std::optional<std::string> FropHistory::Journal::finish(const FropHistoryEntry& entry) {
    std::optional<std::string> error;
    if (slots_) {
        // Should the rewrite fail, the slotted file is what stays: on the disk.
        const bool flushed = host::flushData(slots_->file);
        slots_.reset();
        error = reporting([&] { replaceWhole(entry, encodeHistoryEntry(entry)); });
        if (error && !flushed && unfinished_) unfinished_->known = false;
    }
    unmarkWhenFinished();
    return error;
}

}  // namespace skarbo
