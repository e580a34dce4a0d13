#pragma once
// Moving items to the Trash the way the freedesktop.org Trash format 1.0
// lays it out, so the desktop's own tools can list and restore them.
//
// An item on the same file system as the home trash goes to the home trash
// ($XDG_DATA_HOME/Trash); any other item goes to the trash at the top folder
// of its own file system: "$topdir/.Trash/$uid" when the administrator has
// set up a shared ".Trash" folder, else "$topdir/.Trash-$uid". An item is
// only ever renamed into the Trash, never copied and deleted: a move that
// cannot be a rename fails and leaves the item where it was.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "host/fs/file_status.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

// The result of one move.
struct TrashOutcome {
    bool ok = false;
    // On success, where the item now is: ".../files/NAME" in the trash folder.
    std::optional<std::string> location;
    // On failure, a sentence for the user naming the item and the reason; the
    // item has not moved and no trace of the attempt is left in the Trash.
    std::string errorMessage;
    // On failure of a pinned move: the item is no longer the object expected
    // (a symbolic link or another folder on its path, gone, or replaced).
    bool changed = false;
};

// Where the Trash is, for one move.
struct TrashSettings {
    std::string homeTrash;  // the home trash folder, e.g. "~/.local/share/Trash"
    ::uid_t uid = 0;        // the user whose trash folders these are
    // The top folder of the item's file system. When absent it is found from
    // the mount table; tests set it to work in a folder of their own.
    std::optional<std::string> topFolder;
};

// The settings of this process: the home trash of homeFolder() and
// $XDG_DATA_HOME, and the real user id.
TrashSettings currentTrashSettings();

// Moves the item at `path` (absolute) to the Trash. A symbolic link is moved
// as a link; what it points to is left alone.
TrashOutcome moveToTrash(const std::string& path);
TrashOutcome moveToTrash(const std::string& path, const TrashSettings& settings);

// The Trash folders of a run of moves: each one is opened and checked the
// first time an item needs it and then kept open for the items after it,
// and the mount table is read once. Not for use by two threads at once.
class TrashRun {
public:
    explicit TrashRun(TrashSettings settings);
    ~TrashRun();
    TrashRun(const TrashRun&) = delete;
    TrashRun& operator=(const TrashRun&) = delete;

    const TrashSettings& settings() const;

    // What the run keeps; known only to the moves.
    struct State;

private:
    friend class PinnedTrashMove;
    friend TrashOutcome moveToTrash(const std::string& path, const TrashSettings& settings);
    std::unique_ptr<State> state_;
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
    struct Hooks {
        // The name picked when preparing was taken meanwhile: called with the
        // information file about to be created instead, before it is. False
        // abandons the move (the caller could not note the new name).
        std::function<bool(const std::string& infoPath)> reserving;
        // Test seam: called after the re-check, before anything is written
        // to the Trash; a message fails the move with it as its whole error
        // message, as a refusal of the Trash would.
        std::function<std::optional<std::string>()> refuse;
        // Test seam: called between the re-check and the rename.
        std::function<void()> beforeRename;
    };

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
    // pinned parent and never replaces anything.
    TrashOutcome move(const FileIdentity& expected, const Hooks& hooks = {});

private:
    void prepare(const std::string& path, TrashRun& run);

    struct State;
    std::unique_ptr<State> state_;
    std::optional<std::string> infoPath_;
};

// The folder at `folder` (absolute, without "." or ".."), opened with O_PATH
// from "/" one component at a time without following a symbolic link. On
// failure returns an invalid descriptor and sets `error`: ELOOP or ENOTDIR
// for a link or a file on the way, ENOENT for a missing component.
UniqueFd openWithoutLinks(const std::string& folder, int& error);

// Removes an information file that a pinned move reserved and never used:
// only when `infoPath` is a ".trashinfo" file in an "info" folder, the
// matching entry of the "files" folder beside it does not exist, something is
// still at `originalPath`, and the file is empty (cut short while it was
// being written) or records `originalPath`. True when it was removed.
bool removeUnusedTrashInfo(const std::string& infoPath, const std::string& originalPath);

// The trash folder this user may use on the file system whose top folder is
// `topFolder`, created when missing, with its "files" and "info" folders.
struct TrashFolderChoice {
    std::optional<std::string> folder;  // absent when no trash folder is safe to use
    std::string problem;                // then: why, naming the folder at fault
};
TrashFolderChoice mountTrashFolder(const std::string& topFolder, ::uid_t uid);

// The mount points listed in the text of /proc/self/mountinfo, in order, with
// the kernel's octal escapes ("\040" for a space, ...) decoded.
std::vector<std::string> mountPoints(std::string_view mountInfo);

// The longest of `points` that is `path` or one of its ancestors ("/" when
// none is); later entries win a tie, as a later mount hides an earlier one.
std::string innermostMountPoint(std::string_view path, const std::vector<std::string>& points);

}  // namespace skarbo::host
