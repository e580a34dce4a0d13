#include "host/trash/put_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/fs/unique_fd.h"
#include "host/trash/trash_info.h"

namespace skarbo::host {

namespace {

// The absolute path `path` with "//" collapsed; nothing when it is relative,
// is "/" or holds "." or "..", so that its last component is a name.
std::optional<std::string> plainPath(const std::string& path) {
    auto clean = plainAbsolutePath(path);
    if (!clean || clean->empty()) return std::nullopt;
    return clean;
}

Error refused(ErrorCode code, std::string message, int error = 0) { return Error{code, error, std::move(message)}; }

Error trashItemGone() {
    return refused(ErrorCode::trashItemGone,
                   "The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.");
}

// Why the folder `folder` cannot be reached without a link: the first
// component on its path that is missing, a link or not a folder.
Error folderRefusal(const std::string& folder, int error) {
    if (error == ENOENT)
        return refused(ErrorCode::folderMissing,
                       "The folder " + quoted(folder) + " no longer exists. Skarbo never creates it again; make it "
                       "yourself, or move the item out of the Trash by hand.",
                       error);
    if (error == ELOOP || error == ENOTDIR) {
        for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
            const std::string prefix = end == std::string::npos ? folder : folder.substr(0, end);
            const auto status = linkStatus(prefix);
            if (!status) break;
            if (status->kind == kKindSymlink)
                return refused(ErrorCode::folderNotReal,
                               "The folder " + quoted(prefix) + " is now a symbolic link. Skarbo puts items back "
                               "only into the real folders they came from.",
                               error);
            if (status->kind != kKindFolder)
                return refused(ErrorCode::folderNotReal,
                               "The folder " + quoted(prefix) + " is no longer a folder. Skarbo puts items back "
                               "only into the real folders they came from.",
                               error);
            if (end == std::string::npos) break;
        }
        return refused(ErrorCode::folderNotReal,
                       "The folder " + quoted(folder) + " can no longer be reached without a symbolic link.", error);
    }
    return refused(ErrorCode::system,
                   "The folder " + quoted(folder) + " could not be opened: " + systemReason(error) + ".", error);
}

Error occupiedRefusal(const std::string& originalPath) {
    return refused(ErrorCode::occupied,
                   "Something else is now at " + quoted(originalPath) + ". Move it away first; Skarbo never replaces anything.");
}

Error otherDiskRefusal(const std::string& folder) {
    return refused(ErrorCode::otherDisk, "The item in the Trash is on another disk now than its folder " + quoted(folder) +
                                             "; items are only ever moved back, never copied.");
}

}  // namespace

Result<PutBackDone> putBackFromTrash(const std::string& trashPath, const FileIdentity& expected,
                                     const std::string& originalPath, const TrashPutBackSeams& seams) {
    const auto trashItem = plainPath(trashPath);
    const auto original = plainPath(originalPath);
    if (!original)
        return refused(ErrorCode::invalidLocation,
                       "The original location " + quoted(originalPath) + " is not a plain absolute path.");
    // Only an item of a trash folder's "files" has an information file to
    // remove; anything else is not an item of the Trash.
    if (!trashItem || lastComponent(deletingLastComponent(*trashItem)) != "files" ||
        deletingLastComponent(*trashItem) == "/files")
        return refused(ErrorCode::invalidLocation,
                       "The recorded Trash location " + quoted(trashPath) + " is not in a Trash folder.");

    // The trash folder is the user's own setup and may be reached through a
    // link (~/.local/share often is); the item inside it is checked by its
    // identity, and every step acts relative to the folders opened here.
    const std::string filesPath = deletingLastComponent(*trashItem);
    const std::string trashName = lastComponent(*trashItem);
    UniqueFd files(::open(filesPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!files.valid()) {
        const int error = errno;
        if (error == ENOENT) return trashItemGone();
        return refused(ErrorCode::system,
                       "The Trash folder " + quoted(filesPath) + " could not be opened: " + systemReason(error) + ".",
                       error);
    }
    const auto inTrash = linkStatusAt(files.get(), trashName);
    if (!inTrash) return trashItemGone();
    if (!sameObjectIdentity(identityOf(*inTrash), expected))
        return refused(ErrorCode::trashItemChanged,
                       "The item in the Trash has changed: " + quoted(*trashItem) +
                           " is another item now. Put it back from the Trash by hand if it is the right one.");

    const std::string folder = deletingLastComponent(*original);
    const std::string name = lastComponent(*original);
    const auto parent = openWithoutLinks(folder);
    if (!parent) return folderRefusal(folder, parent.error().systemError);
    const auto folderStatus = linkStatusAt(parent->get(), ".");
    if (!folderStatus) return folderRefusal(folder, folderStatus.error().systemError);
    if (folderStatus->device != inTrash->device) return otherDiskRefusal(folder);
    if (const auto present = linkStatusAt(parent->get(), name); present) return occupiedRefusal(*original);
    else if (present.error().systemError != ENOENT)
        return refused(ErrorCode::system,
                       quoted(*original) + " could not be examined: " + systemReason(present.error().systemError) + ".",
                       present.error().systemError);

    if (seams.beforeRename) seams.beforeRename();

    // Everything again, as late as it can be: the path must still lead to
    // the folder opened, and the item in the Trash must still be the one.
    const auto again = openWithoutLinks(folder);
    if (!again) return folderRefusal(folder, again.error().systemError);
    const auto reached = linkStatusAt(again->get(), ".");
    const auto pinned = linkStatusAt(parent->get(), ".");
    if (!reached || !pinned || reached->device != pinned->device || reached->inode != pinned->inode)
        return refused(ErrorCode::folderNotReal,
                       "The folder " + quoted(folder) + " was replaced while the item was being put back.");
    const auto stillInTrash = linkStatusAt(files.get(), trashName);
    if (!stillInTrash) return trashItemGone();
    if (!sameObjectIdentity(identityOf(*stillInTrash), expected))
        return refused(ErrorCode::trashItemChanged,
                       "The item in the Trash has changed: " + quoted(*trashItem) + " is another item now.");

    // RENAME_NOREPLACE: what appeared at the original location since the
    // check stays. A file system without it is refused rather than risked.
    if (::renameat2(files.get(), trashName.c_str(), parent->get(), name.c_str(), RENAME_NOREPLACE) != 0) {
        const int renameError = errno;
        if (renameError == EEXIST) return occupiedRefusal(*original);
        if (renameError == EXDEV) return otherDiskRefusal(folder);
        if (renameError == EINVAL || renameError == ENOSYS)
            return refused(ErrorCode::system,
                           "The file system of " + quoted(folder) +
                               " cannot move an item without the risk of replacing another.",
                           renameError);
        return refused(ErrorCode::system,
                       quoted(*original) + " could not be put back: " + systemReason(renameError) + ".", renameError);
    }

    // The item is back; the desktop's Trash must stop listing it.
    PutBackDone done;
    const std::string infoFolder = deletingLastComponent(filesPath) + "/info";
    const std::string infoName = trashName + std::string(kTrashInfoSuffix);
    UniqueFd info(::open(infoFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    int infoError = info.valid() ? 0 : errno;
    if (info.valid() && ::unlinkat(info.get(), infoName.c_str(), 0) != 0 && errno != ENOENT) infoError = errno;
    if (infoError != 0)
        done.infoFileError = Error{ErrorCode::system, infoError,
                                   "its information file " + quoted(infoFolder + "/" + infoName) +
                                       " could not be removed: " + systemReason(infoError)};
    return done;
}

}  // namespace skarbo::host
