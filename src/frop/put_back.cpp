#include "frop/put_back.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "frop/history_journal.h"
#include "frop/interrupted_moves.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/trash/trash_info.h"

namespace skarbo {

namespace {

// The first batch of outcomes written to the journal together, and the
// largest; see PutBack::run.
constexpr std::size_t kFirstOutcomeBatch = 8;
constexpr std::size_t kLastOutcomeBatch = 256;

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

namespace {

// The state of `item`, whose Trash item, as trashedItemOf tells it, is
// `trashed`.
// `folders`, when given, tells of locations that hold nothing.
PutBackState stateOf(const Item& item, const std::optional<host::TrashedItem>& trashed,
                     host::TrashInfoFolders& infoFolders, host::FolderNames* folders = nullptr) {
    if (item.outcome != Item::Outcome::moved && item.outcome != Item::Outcome::moving) return PutBackState::notMoved;
    if (!trashed) return item.outcome == Item::Outcome::moved ? PutBackState::gone : PutBackState::notMoved;
    // The Trash location is tested first: a name freed by a put back may be
    // taken by a later item of the same name, so "something is there" is
    // not enough, it must be the item itself. An item this entry put back
    // is never its Trash item again: a later frop that trashed the same
    // object to the same name owns that Trash entry.
    if (!item.putBackDate &&
        (folders ? host::trashHolds(*trashed, *folders, infoFolders) : host::trashHolds(*trashed, infoFolders)))
        return PutBackState::inTrash;
    if (item.outcome == Item::Outcome::moved &&
        (folders ? host::isBackInPlace(*trashed, *folders) : host::isBackInPlace(*trashed)))
        return PutBackState::putBack;
    return PutBackState::gone;
}

// The refusal that the state of `item` tells before its Trash item is
// checked; nothing when only those checks can tell (its Trash item is
// known then).
std::optional<std::string> refusalOfState(const Item& item, PutBackState state,
                                          const std::optional<host::TrashedItem>& trashed) {
    if (state == PutBackState::notMoved) return std::string("The frop did not move this item to the Trash.");
    if (state == PutBackState::putBack) return std::string("The item is already back at its original location.");
    if (!trashed)
        return std::string("The Trash did not tell where it put this item, so it cannot be put back from here.");
    if (state == PutBackState::gone && item.putBackDate)
        return std::string("The item was put back from the Trash before; what the Trash holds under its name now "
                           "was moved there by a later frop.");
    return std::nullopt;
}

}  // namespace

PutBackState putBackState(const Item& item) {
    host::TrashInfoFolders infoFolders;
    return stateOf(item, trashedItemOf(item), infoFolders);
}

PutBackState PutBackStates::of(const Item& item) {
    // The most common item of a long History: moved, and neither in the
    // Trash (emptied since) nor back, which the listings of the folders
    // tell without the item's Trash record being made.
    if (item.outcome == Item::Outcome::moved && item.trashPath && item.trashStamp &&
        (item.putBackDate || !folders_.mayHold(*item.trashPath)) && !folders_.mayHold(item.originalPath))
        return PutBackState::gone;
    return stateOf(item, trashedItemOf(item), infoFolders_, &folders_);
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

std::vector<PlannedPutBack> PutBack::plannedItems(const FropHistoryEntry& entry, const std::vector<std::string>& only) {
    const std::unordered_set<std::string> named(only.begin(), only.end());
    std::vector<PlannedPutBack> chosen;
    host::TrashInfoFolders infoFolders;
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const Item& item = entry.items[i];
        if (!only.empty() && !named.contains(item.originalPath)) continue;
        auto trashed = trashedItemOf(item);
        const PutBackState state = stateOf(item, trashed, infoFolders);
        if (only.empty() && state != PutBackState::inTrash) continue;
        chosen.push_back({item, i, state, std::move(trashed)});
    }
    // The bundle last: its data is in place before the application can start.
    std::stable_partition(chosen.begin(), chosen.end(), [](const PlannedPutBack& planned) {
        return planned.item.kind != ReviewItem::Kind::application;
    });
    return chosen;
}

std::vector<Item> PutBack::plan(const FropHistoryEntry& entry, const std::vector<std::string>& only) {
    std::vector<Item> items;
    for (auto& planned : plannedItems(entry, only)) items.push_back(std::move(planned.item));
    return items;
}

std::optional<std::string> PutBack::refusal(const Item& item, const host::TrashSettings& settings) {
    host::TrashPutBackRun trash(settings);
    const auto trashed = trashedItemOf(item);
    host::TrashInfoFolders infoFolders;
    return refusal(PlannedPutBack{item, 0, stateOf(item, trashed, infoFolders), trashed}, trash);
}

std::optional<std::string> PutBack::refusal(const PlannedPutBack& planned, host::TrashPutBackRun& trash) {
    if (auto reason = refusalOfState(planned.item, planned.state, planned.trashed)) return reason;
    if (auto checked = trash.check(*planned.trashed); !checked) return checked.error().message;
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

    host::TrashPutBackRun trash(host::currentTrashSettings());
    const std::vector<PlannedPutBack> planned = plannedItems(*current, only);
    // Why each planned item stays where it is, in the plan's order.
    std::vector<std::optional<std::string>> reasons(planned.size());
    // What the state read tells is judged first, for every item, so that
    // the marks of all the items that go are written by one save. An item
    // in the Trash is checked by its put back itself, which makes every
    // check a dry run makes, just before its rename.
    bool marked = false;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const PlannedPutBack& step = planned[i];
        if (step.state != PutBackState::inTrash) reasons[i] = refusal(step, trash);
        if (reasons[i]) continue;
        Item& record = current->items[step.index];
        // What the disk showed of an item a stopped frop left "moving" is
        // kept, and the put back is noted before the rename: a run stopped
        // after it leaves a mark that lets the next run remove the
        // information file.
        if (record.outcome == Item::Outcome::moving) {
            record.outcome = Item::Outcome::moved;
            record.trashPath = step.trashed->trashPath;
            record.trashStamp = step.trashed->identity;
        }
        record.puttingBack = true;
        marked = true;
    }
    const auto failuresInOrder = [&] {
        for (std::size_t i = 0; i < planned.size(); ++i)
            if (reasons[i]) result.failures.push_back({planned[i].item.originalPath, *reasons[i]});
    };
    if (!marked) {
        failuresInOrder();
        return result;
    }
    if (auto error = journal.trySaveItems(*current, 0, current->items.size())) {
        for (std::size_t i = 0; i < planned.size(); ++i)
            if (!reasons[i])
                reasons[i] = "The history could not be written before the item was put back, so it stays in the "
                             "Trash: " + *error;
        failuresInOrder();
        return result;
    }

    // The outcomes are journaled a batch at a time, as the frop journals its
    // moves: until its slot is written an item keeps its mark, by which the
    // next run reads from the disk what became of it. The batches grow, so
    // a short put back shows its outcomes soon and a long one writes the
    // journal a few times, whatever its length. A failed save stops
    // nothing: the items' state is read from the disk.
    std::size_t batchSize = kFirstOutcomeBatch;
    std::size_t pendingFirst = current->items.size();
    std::size_t pendingEnd = 0;
    std::size_t pending = 0;
    const auto savePending = [&] {
        if (pending == 0) return;
        if (auto error = journal.trySaveSlots(*current, pendingFirst, pendingEnd - pendingFirst, /*flushLater=*/true);
            error && !result.historyError)
            result.historyError = error;
        pendingFirst = current->items.size();
        pendingEnd = 0;
        pending = 0;
        batchSize = std::min(batchSize * 2, kLastOutcomeBatch);
    };
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (reasons[i]) continue;
        const PlannedPutBack& step = planned[i];
        Item& record = current->items[step.index];
        const auto outcome = trash.putBack(*step.trashed, seams.trash);
        record.puttingBack = false;
        if (!outcome) {
            reasons[i] = outcome.error().message;
        } else {
            result.putBack.push_back(record.originalPath);
            if (onPutBack) onPutBack(record.originalPath);
            record.putBackDate = secondsSinceReferenceDateNow();
        }
        // A batch is a run of neighbouring slots, so that no save rewrites
        // the slots of items between them (the bundle, put back last, is
        // usually the entry's first item).
        if (pending > 0 && step.index != pendingEnd && step.index + 1 != pendingFirst) savePending();
        pendingFirst = std::min(pendingFirst, step.index);
        pendingEnd = std::max(pendingEnd, step.index + 1);
        if (++pending == batchSize) savePending();
    }
    savePending();
    // The file takes the form of every finished entry. A failure here loses
    // nothing: the slotted file, flushed first, says the same.
    journal.finish(*current);
    failuresInOrder();
    return result;
}

}  // namespace skarbo
