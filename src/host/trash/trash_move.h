#pragma once
// Moving an item to the Trash. An item is only ever renamed into the
// Trash, never copied and deleted: a move that cannot be a rename fails and
// leaves the item where it was. Each move takes three steps: its
// information file is reserved (created and flushed under a free name), the
// item is renamed into the Trash under the same name, and when that fails
// the information file is dropped again, so that a failed move leaves no
// trace in the Trash.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/error/result.h"
#include "host/fs/file_status.h"
#include "host/trash/trash_folders.h"

namespace skarbo::host {

// Moves the item at `path` (absolute) to the Trash and returns where it is
// now: ".../files/NAME" in the trash folder. A symbolic link is moved as a
// link; what it points to is left alone. On failure the message names the
// item and the reason ("“PATH” could not be moved to the Trash: REASON");
// the item has not moved and no trace of the attempt is left in the Trash.
Result<std::string> moveToTrash(const std::string& path);
Result<std::string> moveToTrash(const std::string& path, const TrashSettings& settings);

// Called with the information file a pinned move is about to create when
// the name picked while preparing was taken meanwhile; false abandons the
// move (the caller could not note the new name).
using OnReservingInfoFile = std::function<bool(const std::string& infoPath)>;

// For tests only.
struct TrashMoveSeams {
    // Called after the re-check, before anything is written to the Trash; a
    // message fails the move with it as its whole message, as a refusal of
    // the Trash would.
    std::function<std::optional<std::string>()> refuse;
    // Called between the re-check and the rename.
    std::function<void()> beforeRename;
};

// The move of one item that must still be the object a scan saw, in two
// steps, so that the caller can note the name of the information file in
// its own journal before anything is written to the Trash.
//
// Preparing opens the item's parent folder through a chain of descriptors
// from "/", one component at a time, never following a symbolic link; every
// later step acts relative to that descriptor. A link or a missing folder
// anywhere on the path makes the move fail as changed.
class PinnedTrashMove {
public:
    PinnedTrashMove(const std::string& path, const TrashSettings& settings);
    // The same, with the Trash folders of `run`, which need not outlive it.
    PinnedTrashMove(const std::string& path, TrashRun& run);
    ~PinnedTrashMove();
    PinnedTrashMove(PinnedTrashMove&&) noexcept;
    PinnedTrashMove& operator=(PinnedTrashMove&&) noexcept;

    // Where the information file will be created, "…/info/NAME.trashinfo";
    // absent when the move cannot take place.
    const std::optional<std::string>& infoPath() const { return infoPath_; }

    // Moves the item when the entry in the pinned parent is still `expected`:
    // re-checked before the information file is written and again, with the
    // whole path, just before the rename, which is made relative to the
    // pinned parent and never replaces anything. Returns where the item is
    // now; an item that is no longer the object expected fails with
    // ErrorCode::changed, a move `onReserving` abandoned with
    // ErrorCode::abandoned.
    Result<std::string> move(const FileIdentity& expected, const OnReservingInfoFile& onReserving = {},
                             const TrashMoveSeams& seams = {});

    // What a pinned move holds (its folder, its trash, its name there);
    // TrashMoveBatch keeps one per item.
    struct State;

private:
    std::unique_ptr<State> state_;
    std::optional<std::string> infoPath_;
};

// Where a move of a batch put its item.
struct MovedToTrash {
    std::string location;      // ".../files/NAME"
    std::string deletionDate;  // as its information file gives it
    // The item as it is there now; nothing when it could not be examined.
    std::optional<FileStatus> status;
};

// The moves of a batch of items, each pinned and re-checked as
// PinnedTrashMove does it, in steps that let one flush serve the whole
// batch where a single move pays one per item: every item's information
// file is written (reserve), then all of them reach the disk together
// (flushReserved), and only then is any item renamed (rename); the files/
// folders the renames went into are flushed once at the end (flushRenames).
// An information file is thus on the disk before its item moves, as with a
// single move, and a crash at any point leaves each item either in place
// or in the Trash with its information file.
//
// The information files are flushed with their whole file system (syncfs),
// the only single flush that covers many files: it also writes what other
// programs left unwritten on that file system.
class TrashMoveBatch {
public:
    explicit TrashMoveBatch(TrashRun& run);
    ~TrashMoveBatch();
    TrashMoveBatch(const TrashMoveBatch&) = delete;
    TrashMoveBatch& operator=(const TrashMoveBatch&) = delete;

    // Pins the item at `path` as PinnedTrashMove does and picks its name in
    // the Trash, one that no other item of the batch has; returns its
    // index in the batch.
    std::size_t add(const std::string& path);
    std::size_t size() const;
    // As PinnedTrashMove::infoPath.
    const std::optional<std::string>& infoPath(std::size_t index) const;

    // Step one, for each item in turn: the item must still be `expected`;
    // then its information file is written, not flushed. An item that
    // fails here is out of the batch, with the error move() would give.
    Result<void> reserve(std::size_t index, const FileIdentity& expected, const OnReservingInfoFile& onReserving = {},
                         const TrashMoveSeams& seams = {});
    // Step two: every reserved information file, on the disk. When that
    // fails, their files are removed again, and the rename of each
    // reserved item fails with the reason.
    void flushReserved();
    // Step three, for each reserved item in turn: the re-check of the whole
    // path and of the item just before its rename, as move() does. An
    // item whose name in files/ was taken meanwhile tries the next free
    // name as move() does, journaled through `onReserving` and flushed
    // on its own.
    Result<MovedToTrash> rename(std::size_t index, const OnReservingInfoFile& onReserving = {},
                                const TrashMoveSeams& seams = {});
    // Step four: the files/ folders the renames went into, flushed once
    // each (best effort, as for a single move).
    void flushRenames();

private:
    struct Batch;
    std::unique_ptr<Batch> batch_;
};

}  // namespace skarbo::host
