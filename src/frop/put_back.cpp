#include "frop/put_back.h"

#include <algorithm>
#include <exception>

#include "frop/history_journal.h"
#include "frop/interrupted_moves.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/trash/trash_info.h"

namespace skarbo {

namespace {

using Item = FropHistoryEntry::Item;

// The Trash entry an information file ".../info/NAME.trashinfo" belongs to:
// ".../files/NAME".
std::optional<std::string> trashPathOfInfo(const std::string& infoPath) {
    const auto clean = host::plainAbsolutePath(infoPath);
    if (!clean || !clean->ends_with(host::kTrashInfoSuffix)) return std::nullopt;
    const std::string folder = host::deletingLastComponent(*clean);
    if (host::lastComponent(folder) != "info") return std::nullopt;
    const std::string infoName = host::lastComponent(*clean);
    const std::string name = infoName.substr(0, infoName.size() - host::kTrashInfoSuffix.size());
    if (name.empty()) return std::nullopt;
    return host::deletingLastComponent(folder) + "/files/" + name;
}

}  // namespace

std::string_view storedString(PutBackState state) {
    switch (state) {
    case PutBackState::notMoved: return "notMoved";
    case PutBackState::inTrash: return "inTrash";
    case PutBackState::putBack: return "putBack";
    case PutBackState::gone: return "gone";
    }
    return "notMoved";
}

std::optional<std::string> putBackResultText(PutBackState state) {
    if (state == PutBackState::putBack) return std::string("Put back");
    return std::nullopt;
}

std::optional<host::TrashedItem> trashedItemOf(const Item& item) {
    if (item.outcome == Item::Outcome::moved) {
        if (!item.trashPath || !item.trashStamp) return std::nullopt;
        return host::TrashedItem{*item.trashPath, *item.trashStamp, item.trashBorn, item.trashDeletionDate,
                                 item.originalPath};
    }
    // A run stopped right after the rename: the journal names the
    // information file, and the disk tells whether the item reached the
    // Trash. The mover reserves the information file before the rename, so
    // the Trash entry beside it is the item when the file names the item.
    if (item.outcome != Item::Outcome::moving || !item.trashInfoPath) return std::nullopt;
    const auto trashPath = trashPathOfInfo(*item.trashInfoPath);
    if (!trashPath) return std::nullopt;
    const auto identity = FileStamp::capture(*trashPath);
    if (!identity) return std::nullopt;
    const auto info = host::readTrashInfo(*item.trashInfoPath);
    if (!info || !host::recordsPath(info->path, item.originalPath)) return std::nullopt;
    return host::TrashedItem{*trashPath, *identity, std::nullopt, std::nullopt, item.originalPath};
}

PutBackState putBackState(const Item& item) {
    if (item.outcome != Item::Outcome::moved && item.outcome != Item::Outcome::moving) return PutBackState::notMoved;
    const auto trashed = trashedItemOf(item);
    if (!trashed) return item.outcome == Item::Outcome::moved ? PutBackState::gone : PutBackState::notMoved;
    // The Trash location is tested first: a name freed by a put back may be
    // taken by a later item of the same name, so "something is there" is
    // not enough, it must be the item itself. An item this entry put back
    // is never its Trash item again: a later frop that trashed the same
    // object to the same name owns that Trash entry.
    if (!item.putBackDate && host::trashHolds(*trashed)) return PutBackState::inTrash;
    if (item.outcome == Item::Outcome::moved && host::isBackInPlace(*trashed)) return PutBackState::putBack;
    return PutBackState::gone;
}

std::optional<std::string> trashLocationHolding(const Item& item) {
    if (putBackState(item) != PutBackState::inTrash) return std::nullopt;
    const auto trashed = trashedItemOf(item);
    if (!trashed) return std::nullopt;
    return trashed->trashPath;
}

std::string entryBusyMessage() {
    return "Another run of Skarbo is changing this frop's history entry now (a frop still moving its items, or "
           "another put back). Try again when it has finished.";
}

std::vector<Item> PutBack::plan(const FropHistoryEntry& entry, const std::vector<std::string>& only) {
    std::vector<Item> chosen;
    for (const auto& item : entry.items) {
        const bool named = std::find(only.begin(), only.end(), item.originalPath) != only.end();
        if (only.empty() ? putBackState(item) == PutBackState::inTrash : named) chosen.push_back(item);
    }
    // The bundle last: its data is in place before the application can start.
    std::stable_partition(chosen.begin(), chosen.end(),
                          [](const Item& item) { return item.kind != ReviewItem::Kind::application; });
    return chosen;
}

std::optional<std::string> PutBack::refusal(const Item& item, const host::TrashSettings& settings) {
    const PutBackState state = putBackState(item);
    if (state == PutBackState::notMoved) return std::string("The frop did not move this item to the Trash.");
    if (state == PutBackState::putBack) return std::string("The item is already back at its original location.");
    const auto trashed = trashedItemOf(item);
    if (!trashed)
        return std::string("The Trash did not tell where it put this item, so it cannot be put back from here.");
    if (state == PutBackState::gone && item.putBackDate)
        return std::string("The item was put back from the Trash before; what the Trash holds under its name now "
                           "was moved there by a later frop.");
    if (auto checked = host::checkPutBack(*trashed, settings); !checked) return checked.error().message;
    return std::nullopt;
}

PutBackResult PutBack::run(const FropHistoryEntry& entry, const FropHistory& history,
                           const std::vector<std::string>& only, const PutBackListener& onPutBack,
                           const PutBackSeams& seams) {
    PutBackResult result;
    // The entry is read again from its own file, under its lock: the
    // caller's copy may be narrowed by a search, and saving it would drop
    // the other items; and a frop still writing it must finish first.
    recoverInterruptedMoves(history);
    FropHistory::Journal journal(history);
    std::optional<FropHistoryEntry> current;
    try {
        current = journal.lockEntry(entry.id);
    } catch (const std::exception& error) {
        result.historyError = "The history entry of this frop could not be read again: " + std::string(error.what());
        return result;
    }
    if (!current) {
        result.historyError = entryBusyMessage();
        return result;
    }

    const host::TrashSettings settings = host::currentTrashSettings();
    const auto recordOf = [&](const Item& item) -> Item& {
        return *std::find_if(current->items.begin(), current->items.end(),
                             [&](const Item& record) { return record.originalPath == item.originalPath; });
    };
    for (const Item& item : plan(*current, only)) {
        if (auto reason = refusal(item, settings)) {
            result.failures.push_back({item.originalPath, *reason});
            continue;
        }
        const auto trashed = trashedItemOf(item);
        Item& record = recordOf(item);
        // What the disk showed of an item a stopped frop left "moving" is
        // kept, and the put back is noted before the rename: a run stopped
        // after it leaves a mark that lets the next run remove the
        // information file.
        if (record.outcome == Item::Outcome::moving) {
            record.outcome = Item::Outcome::moved;
            record.trashPath = trashed->trashPath;
            record.trashStamp = trashed->identity;
        }
        record.puttingBack = true;
        if (auto error = journal.trySave(*current)) {
            record.puttingBack = false;
            result.failures.push_back({item.originalPath, "The history could not be written before the item was "
                                                          "put back, so it stays in the Trash: " + *error});
            continue;
        }
        const auto outcome = host::putBackFromTrash(*trashed, settings, seams.trash);
        record.puttingBack = false;
        if (!outcome) {
            result.failures.push_back({item.originalPath, outcome.error().message});
        } else {
            result.putBack.push_back(item.originalPath);
            if (onPutBack) onPutBack(item.originalPath);
            record.putBackDate = secondsSinceReferenceDateNow();
        }
        // A failed save stops nothing: the item's state is read from the disk.
        if (auto error = journal.trySave(*current); error && !result.historyError) result.historyError = error;
    }
    return result;
}

}  // namespace skarbo
