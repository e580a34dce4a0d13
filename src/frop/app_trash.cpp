#include "frop/app_trash.h"

#include <algorithm>
#include <set>

#include "frop/history_journal.h"
#include "frop/interrupted_moves.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/trash/trash_info.h"
#include "host/trash/trash_move.h"

namespace skarbo {

TrashResult AppTrash::move(const std::vector<ReviewItem>& items, const InstalledApp& app,
                           const FropHistory& history, const AppTrashSeams& seams) {
    // The bundle goes first: if it cannot move, its related files stay with it.
    std::vector<ReviewItem> ordered = items;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const ReviewItem& item) { return item.kind == ReviewItem::Kind::application; });

    TrashResult result;
    if (ordered.empty()) return result;

    // A failed journal write stops the run at once: everything not moved and
    // not failed is reported as skipped.
    const auto stopWithHistoryError = [&](std::string message) {
        std::set<std::string> attempted;
        for (const auto& item : result.moved) attempted.insert(item.url);
        for (const auto& failure : result.failures) attempted.insert(failure.item.url);
        result.skipped.clear();
        for (const auto& item : ordered)
            if (!attempted.contains(item.url)) result.skipped.push_back(item);
        result.historyError = std::move(message);
        return result;
    };

    recoverInterruptedMoves(history);

    // One writer for the whole run: its folder is resolved once, so a link
    // put in place of a folder on its path cannot send later saves elsewhere.
    FropHistory::Journal journal(history);
    FropHistoryEntry entry(app, ordered);
    if (auto error = journal.trySaveItems(entry, 0, ordered.size())) return stopWithHistoryError(std::move(*error));
    result.historyId = entry.id;

    // The Trash folders are opened and checked for the first item that
    // needs each one, and kept for the rest of the run.
    host::TrashRun trashRun(host::currentTrashSettings());
    using Outcome = FropHistoryEntry::Item::Outcome;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const ReviewItem& item = ordered[i];
        auto& record = entry.items[i];

        // The item's folder is pinned and its name in the Trash picked before
        // "moving" is written, so that the journal names the information file
        // before it exists.
        host::PinnedTrashMove pinned(item.url, trashRun);
        record.outcome = Outcome::moving;
        record.trashInfoPath = pinned.infoPath();
        if (auto error = journal.trySaveItems(entry, i)) return stopWithHistoryError(std::move(*error));

        const std::string changedReason = UninstallError(UninstallError::Case::changedItem).message();
        std::optional<std::string> reason;
        // No symbolic link may have appeared anywhere on the item's path,
        // the item itself included.
        if (host::resolveSymlinks(item.url) != item.url) {
            reason = changedReason;
        } else {
            std::optional<std::string> historyError;
            const auto onReserving = [&](const std::string& infoPath) {
                record.trashInfoPath = infoPath;
                historyError = journal.trySaveItems(entry, i);
                return !historyError;
            };
            host::TrashMoveSeams trashSeams;
            if (seams.refuse) trashSeams.refuse = [&] { return seams.refuse(item.url); };
            if (seams.beforeRename) trashSeams.beforeRename = [&] { seams.beforeRename(item.url); };
            const host::Result<std::string> outcome = pinned.move(item.stamp, onReserving, trashSeams);
            if (historyError) return stopWithHistoryError(std::move(*historyError));

            if (outcome) {
                std::optional<std::string> location = *outcome;
                if (seams.afterRename) seams.afterRename(item.url, location);
                result.moved.push_back(item);
                record.outcome = Outcome::moved;
                record.trashPath = location;
                record.trashStamp.reset();
                record.trashBorn.reset();
                record.trashDeletionDate.reset();
                if (location) {
                    // What tells this Trash item from a later one with its
                    // inode or its name: its birth time, and the date its
                    // information file was written with.
                    if (const auto status = host::linkStatus(*location)) {
                        record.trashStamp = host::identityOf(*status);
                        if (status->bornNanoseconds != 0) record.trashBorn = status->bornNanoseconds;
                    }
                    if (record.trashInfoPath)
                        if (const auto info = host::readTrashInfo(*record.trashInfoPath); info && !info->deletionDate.empty())
                            record.trashDeletionDate = info->deletionDate;
                }
            } else {
                reason = outcome.error().code == host::ErrorCode::changed ? changedReason : outcome.error().message;
            }
        }

        if (reason) {
            result.failures.push_back({item, *reason});
            record.outcome = Outcome::failed;
            record.errorMessage = *reason;
            record.trashInfoPath.reset();  // removed again, or never written
            if (item.kind == ReviewItem::Kind::application) {
                for (std::size_t j = i + 1; j < ordered.size(); ++j) entry.items[j].outcome = Outcome::skipped;
                if (auto error = journal.trySaveItems(entry, i, ordered.size() - i))
                    return stopWithHistoryError(std::move(*error));
                result.skipped.assign(ordered.begin() + static_cast<std::ptrdiff_t>(i) + 1, ordered.end());
                journal.finish(entry);
                return result;
            }
        }
        if (auto error = journal.trySaveItems(entry, i, 1, /*flushLater=*/true))
            return stopWithHistoryError(std::move(*error));
    }
    // The run is over: its file takes the form every finished entry has. A
    // failure here loses nothing, as the slotted file says the same.
    journal.finish(entry);
    return result;
}

}  // namespace skarbo
