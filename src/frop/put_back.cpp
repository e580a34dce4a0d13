#include "frop/put_back.h"

#include <algorithm>

#include "frop/history_journal.h"
#include "host/fs/file_status.h"
#include "host/trash/put_back.h"

namespace skarbo {

namespace {

using Item = FropHistoryEntry::Item;

bool holds(const std::string& path, const FileStamp& stamp) {
    const auto status = host::linkStatus(path);
    return status && host::sameObjectIdentity(host::identityOf(*status), stamp);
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

PutBackState putBackState(const Item& item) {
    if (item.outcome != Item::Outcome::moved) return PutBackState::notMoved;
    if (!item.trashPath || !item.trashStamp) return PutBackState::gone;
    // The Trash location is tested first: a name freed by a put back may be
    // taken by a later item of the same name, so "something is there" is
    // not enough, it must be the item itself.
    if (holds(*item.trashPath, *item.trashStamp)) return PutBackState::inTrash;
    if (holds(item.originalPath, *item.trashStamp)) return PutBackState::putBack;
    return PutBackState::gone;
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

PutBackResult PutBack::run(const FropHistoryEntry& entry, const FropHistory& history,
                           const std::vector<std::string>& only, const PutBackListener& onPutBack) {
    PutBackResult result;
    // The entry is read again from its file: the caller's copy may be
    // narrowed by a search, and saving it would drop the other items.
    std::optional<FropHistoryEntry> current;
    try {
        const auto snapshot = history.load();
        for (const auto& candidate : snapshot.entries)
            if (candidate.id == entry.id) current = candidate;
    } catch (const std::exception& error) {
        result.historyError = error.what();
        return result;
    }
    if (!current) {
        result.historyError = "The history entry of this frop could not be read again.";
        return result;
    }

    FropHistory::Journal journal(history);
    for (const Item& item : plan(*current, only)) {
        const PutBackState state = putBackState(item);
        std::optional<std::string> reason;
        if (state == PutBackState::notMoved)
            reason = "The frop did not move this item to the Trash.";
        else if (state == PutBackState::putBack)
            reason = "The item is already back at its original location.";
        else if (!item.trashPath || !item.trashStamp)
            reason = "The Trash did not tell where it put this item, so it cannot be put back from here.";
        if (reason) {
            result.failures.push_back({item.originalPath, *reason});
            continue;
        }
        const auto outcome = host::putBackFromTrash(*item.trashPath, *item.trashStamp, item.originalPath);
        if (!outcome) {
            result.failures.push_back({item.originalPath, outcome.error().message});
            continue;
        }
        result.putBack.push_back(item.originalPath);
        if (onPutBack) onPutBack(item.originalPath);
        for (auto& record : current->items)
            if (record.originalPath == item.originalPath) record.putBackDate = secondsSinceReferenceDateNow();
        // A failed save stops nothing: the item's state is read from the disk.
        if (auto error = journal.trySave(*current); error && !result.historyError) result.historyError = error;
    }
    return result;
}

}  // namespace skarbo
