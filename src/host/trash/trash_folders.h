#pragma once
// The Trash folders an item may go to, the way the freedesktop.org Trash
// format 1.0 lays them out, and the checks each must pass before anything
// of the user's goes into it.
//
// An item on the same file system as the home trash goes to the home trash
// ($XDG_DATA_HOME/Trash); any other item goes to the trash at the top folder
// of its own file system: "$topdir/.Trash/$uid" when the administrator has
// set up a shared ".Trash" folder, else "$topdir/.Trash-$uid".
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

// Where the Trash is, for the moves of a run.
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

// A trash folder that passed every check, held open with its "files" and
// "info" folders, so that nothing done through it can be redirected by a
// rename of its path.
struct OpenTrash {
    std::string path;
    std::string topFolder;  // empty for the home trash, whose Path= lines are absolute
    UniqueFd files;
    UniqueFd info;
    std::string resolved;   // `path` without links, as a rename sees it
};

// The trash an item goes to, and the text its Path= line records (before
// percent-encoding): absolute for the home trash, relative to the top folder
// for the trash of another file system, so that it stays right wherever that
// file system is mounted next time.
struct TrashChoice {
    std::shared_ptr<const OpenTrash> trash;
    std::string recordedPath;
};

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

    // The trash for the item at `itemPath` on `device`, whose parent folder
    // `parentPath` has no links on it; refused (trashRefused, the message a
    // clause such as "it is already in the Trash") when the item is that
    // trash, inside it or holds it, or when no trash folder passes its
    // checks. A folder that could not be opened is not kept: the next item
    // tries again and reports its own problem.
    Result<TrashChoice> trashFor(const std::string& itemPath, const std::string& parentPath, ::dev_t device);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The existing trash folder `trashFolder` with its "files" and "info"
// folders, opened and checked as the mover checks them, creating nothing:
// the home trash of `settings`, or "$topdir/.Trash/$uid" or
// "$topdir/.Trash-$uid" of a mounted file system's top folder. Refused
// (trashRefused) for any other folder.
Result<OpenTrash> openExistingTrash(const std::string& trashFolder, const TrashSettings& settings);

// The trash folder this user may use on the file system whose top folder is
// `topFolder`, created when missing, with its "files" and "info" folders.
// Refused when none is safe to use, with a clause naming the folder at
// fault: "the Trash folder “/mnt/.Trash-1000” is a symbolic link".
Result<std::string> mountTrashFolder(const std::string& topFolder, ::uid_t uid);

}  // namespace skarbo::host
