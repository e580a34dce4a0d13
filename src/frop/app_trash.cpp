#include "frop/app_trash.h"

#include <algorithm>
#include <set>

#include "frop/history_journal.h"
#include "frop/interrupted_moves.h"
#include "host/fs/file_status.h"
#include "host/trash/trash_move.h"

namespace skarbo {

namespace {

// The items after the bundle move in batches, each journaled "moving" with
// one write and flushed to the Trash together (host::TrashMoveBatch): a
// batch's fixed cost is a few flushes, whatever its size. The first batch
// is small, so that the first results show at once; later ones grow up to
// a size whose items a kill would leave "moving" together, for the next
// run's recovery to decide from the disk.
constexpr std::size_t kFirstBatch = 8;
constexpr std::size_t kLargestBatch = 256;

// What became of one item of a batch, applied to the entry once the
// batch's renames are on the disk.
struct ItemOutcome {
    bool moved = false;
    std::optional<std::string> reason;  // when it failed
    std::optional<std::string> location;
    std::optional<host::FileStatus> status;
    std::string deletionDate;
};

}  // namespace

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
    const std::string changedReason = UninstallError(UninstallError::Case::changedItem).message();
    const auto reasonOf = [&](const host::Error& error) {
        return error.code == host::ErrorCode::changed ? changedReason : error.message;
    };

    // The outcomes of the previous batch, not journaled yet: they go with
    // the next batch's "moving" in one write.
    std::size_t unjournaled = 0;
    std::size_t nextSize = kFirstBatch;
    for (std::size_t start = 0; start < ordered.size();) {
        // The bundle moves alone: the rest depends on its move.
        const bool bundleAlone = start == 0 && ordered[0].kind == ReviewItem::Kind::application;
        const std::size_t size = bundleAlone ? 1 : std::min(nextSize, ordered.size() - start);
        if (!bundleAlone) nextSize = std::min(nextSize * 2, kLargestBatch);

        // Each item's folder is pinned and its name in the Trash picked
        // before "moving" is written, so that the journal names its
        // information file before it exists.
        host::TrashMoveBatch batch(trashRun);
        for (std::size_t i = start; i < start + size; ++i) {
            const std::size_t index = batch.add(ordered[i].url);
            entry.items[i].outcome = Outcome::moving;
            entry.items[i].trashInfoPath = batch.infoPath(index);
        }
        if (auto error = journal.trySaveSlots(entry, start - unjournaled, unjournaled + size))
            return stopWithHistoryError(std::move(*error));

        std::vector<ItemOutcome> outcomes(size);
        std::optional<std::string> historyError;
        // An information file whose name was taken meanwhile is journaled
        // under its new name before it is written.
        const auto onReserving = [&](std::size_t i) {
            return [&, i](const std::string& infoPath) {
                entry.items[i].trashInfoPath = infoPath;
                historyError = journal.trySaveItems(entry, i);
                return !historyError;
            };
        };
        const auto trashSeams = [&](std::size_t i) {
            host::TrashMoveSeams each;
            if (seams.refuse) each.refuse = [&, i] { return seams.refuse(ordered[i].url); };
            if (seams.beforeRename) each.beforeRename = [&, i] { seams.beforeRename(ordered[i].url); };
            return each;
        };
        const auto failed = [&](std::size_t i, std::string reason) {
            outcomes[i - start].reason = reason;
            result.failures.push_back({ordered[i], std::move(reason)});
        };

        // Step one: each item re-checked and its information file written.
        bool anyReserved = false;
        for (std::size_t i = start; i < start + size; ++i) {
            // No symbolic link may be on the item's path, the item itself
            // included: pinning its folder walked the path without
            // following one, and the item is a link only if the scan saw
            // one there (its stamp is checked next).
            if (ordered[i].stamp.kind == host::kKindSymlink) {
                failed(i, changedReason);
                continue;
            }
            const auto reserved = batch.reserve(i - start, ordered[i].stamp, onReserving(i), trashSeams(i));
            if (historyError) return stopWithHistoryError(std::move(*historyError));
            if (!reserved)
                failed(i, reasonOf(reserved.error()));
            else
                anyReserved = true;
        }
        // Step two: all of them on the disk before any item moves.
        if (anyReserved) batch.flushReserved();

        // Step three: the renames, each re-checked just before.
        for (std::size_t i = start; i < start + size && anyReserved; ++i) {
            ItemOutcome& outcome = outcomes[i - start];
            if (outcome.reason) continue;
            const auto moved = batch.rename(i - start, onReserving(i), trashSeams(i));
            if (historyError) return stopWithHistoryError(std::move(*historyError));
            if (!moved) {
                failed(i, reasonOf(moved.error()));
                continue;
            }
            outcome.moved = true;
            outcome.location = moved->location;
            if (seams.afterRename) seams.afterRename(ordered[i].url, outcome.location);
            if (outcome.location == moved->location) {
                outcome.status = moved->status;
                outcome.deletionDate = moved->deletionDate;
            }
            result.moved.push_back(ordered[i]);
        }
        // Step four: the renames on the disk before their outcomes are
        // journaled.
        batch.flushRenames();

        for (std::size_t i = start; i < start + size; ++i) {
            const ItemOutcome& outcome = outcomes[i - start];
            auto& record = entry.items[i];
            if (outcome.moved) {
                record.outcome = Outcome::moved;
                record.trashPath = outcome.location;
                record.trashStamp.reset();
                record.trashBorn.reset();
                record.trashDeletionDate.reset();
                // What tells this Trash item from a later one with its
                // inode or its name: its birth time, and the date its
                // information file was written with.
                if (outcome.location && outcome.status) {
                    record.trashStamp = host::identityOf(*outcome.status);
                    if (outcome.status->bornNanoseconds != 0) record.trashBorn = outcome.status->bornNanoseconds;
                }
                if (outcome.location && record.trashInfoPath && !outcome.deletionDate.empty())
                    record.trashDeletionDate = outcome.deletionDate;
            } else {
                record.outcome = Outcome::failed;
                record.errorMessage = outcome.reason;
                record.trashInfoPath.reset();  // removed again, or never written
            }
        }
        if (bundleAlone && !outcomes[0].moved) {
            for (std::size_t j = 1; j < ordered.size(); ++j) entry.items[j].outcome = Outcome::skipped;
            if (auto error = journal.trySaveItems(entry, 0, ordered.size()))
                return stopWithHistoryError(std::move(*error));
            result.skipped.assign(ordered.begin() + 1, ordered.end());
            journal.finish(entry);
            return result;
        }
        unjournaled = size;
        start += size;
    }
    // Its flush is left to finish(), which flushes before it rewrites.
    if (auto error = journal.trySaveSlots(entry, ordered.size() - unjournaled, unjournaled, /*flushLater=*/true))
        return stopWithHistoryError(std::move(*error));
    // The run is over: its file takes the form every finished entry has. A
    // failure here loses nothing, as the slotted file says the same.
    journal.finish(entry);
    return result;
}

}  // namespace skarbo
