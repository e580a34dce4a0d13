#include "host/trash/put_back.h"

#include "host/fs/paths.h"
#include "host/trash/trash.h"
#include "host/fs/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace skarbo::host {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string quoted(std::string_view path) { return "“" + std::string(path) + "”"; }

// The absolute path `path` with "//" collapsed; nothing when it is relative,
// is "/" or holds "." or "..", so that its last component is a name.
std::optional<std::string> plainPath(const std::string& path) {
    auto clean = plainAbsolutePath(path);
    if (!clean || clean->empty()) return std::nullopt;
    return clean;
}

std::string parentOf(const std::string& plain) {
    const auto slash = plain.rfind('/');
    return slash == 0 ? "/" : plain.substr(0, slash);
}

std::string nameOf(const std::string& plain) { return plain.substr(plain.rfind('/') + 1); }

PutBackOutcome refused(PutBackRefusal refusal, std::string message) {
    return PutBackOutcome{false, refusal, std::move(message), std::nullopt};
}

// Why the folder `folder` cannot be reached without a link: the first
// component on its path that is missing, a link or not a folder.
PutBackOutcome folderRefusal(const std::string& folder, int error) {
    if (error == ENOENT)
        return refused(PutBackRefusal::folderMissing,
                       "The folder " + quoted(folder) + " no longer exists. Skarbo never creates it again; make it "
                       "yourself, or move the item out of the Trash by hand.");
    if (error == ELOOP || error == ENOTDIR) {
        for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
            const std::string prefix = end == std::string::npos ? folder : folder.substr(0, end);
            struct stat status {};
            if (::lstat(prefix.c_str(), &status) != 0) break;
            if (S_ISLNK(status.st_mode))
                return refused(PutBackRefusal::folderNotReal,
                               "The folder " + quoted(prefix) + " is now a symbolic link. Skarbo puts items back "
                               "only into the real folders they came from.");
            if (!S_ISDIR(status.st_mode))
                return refused(PutBackRefusal::folderNotReal,
                               "The folder " + quoted(prefix) + " is no longer a folder. Skarbo puts items back "
                               "only into the real folders they came from.");
            if (end == std::string::npos) break;
        }
        return refused(PutBackRefusal::folderNotReal,
                       "The folder " + quoted(folder) + " can no longer be reached without a symbolic link.");
    }
    return refused(PutBackRefusal::other, "The folder " + quoted(folder) + " could not be opened: " +
                                              std::generic_category().message(error) + ".");
}

PutBackOutcome occupiedRefusal(const std::string& originalPath) {
    return refused(PutBackRefusal::occupied, "Something else is now at " + quoted(originalPath) +
                                                 ". Move it away first; Skarbo never replaces anything.");
}

PutBackOutcome otherDiskRefusal(const std::string& folder) {
    return refused(PutBackRefusal::otherDisk,
                   "The item in the Trash is on another disk now than its folder " + quoted(folder) +
                       "; items are only ever moved back, never copied.");
}

}  // namespace

bool sameObjectIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.kind == b.kind;
}

PutBackOutcome putBackFromTrash(const std::string& trashPath, const FileIdentity& expected,
                                const std::string& originalPath, const PutBackHooks& hooks) {
    const auto trashItem = plainPath(trashPath);
    const auto original = plainPath(originalPath);
    if (!original) return refused(PutBackRefusal::other, "The original location " + quoted(originalPath) +
                                                             " is not a plain absolute path.");
    // Only an item of a trash folder's "files" has an information file to
    // remove; anything else is not an item of the Trash.
    if (!trashItem || nameOf(parentOf(*trashItem)) != "files" || parentOf(*trashItem) == "/files")
        return refused(PutBackRefusal::other,
                       "The recorded Trash location " + quoted(trashPath) + " is not in a Trash folder.");

    // The trash folder is the user's own setup and may be reached through a
    // link (~/.local/share often is); the item inside it is checked by its
    // identity, and every step acts relative to the folders opened here.
    const std::string filesPath = parentOf(*trashItem);
    const std::string trashName = nameOf(*trashItem);
    UniqueFd files(::open(filesPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!files.valid()) {
        if (errno == ENOENT)
            return refused(PutBackRefusal::trashItemGone,
                           "The item is no longer in the Trash: the Trash was emptied, or the item was moved "
                           "out of it.");
        return refused(PutBackRefusal::other, "The Trash folder " + quoted(filesPath) + " could not be opened: " +
                                                  std::generic_category().message(errno) + ".");
    }
    const auto inTrash = linkStatusAt(files.get(), trashName);
    if (!inTrash)
        return refused(PutBackRefusal::trashItemGone,
                       "The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.");
    if (!sameObjectIdentity(identityOf(*inTrash), expected))
        return refused(PutBackRefusal::trashItemChanged,
                       "The item in the Trash has changed: " + quoted(*trashItem) +
                           " is another item now. Put it back from the Trash by hand if it is the right one.");

    const std::string folder = parentOf(*original);
    const std::string name = nameOf(*original);
    int error = 0;
    const UniqueFd parent = openWithoutLinks(folder, error);
    if (!parent.valid()) return folderRefusal(folder, error);
    const auto folderStatus = linkStatusAt(parent.get(), ".");
    if (!folderStatus) return folderRefusal(folder, errno);
    if (folderStatus->device != inTrash->device) return otherDiskRefusal(folder);
    struct stat present {};
    if (::fstatat(parent.get(), name.c_str(), &present, AT_SYMLINK_NOFOLLOW) == 0) return occupiedRefusal(*original);
    if (errno != ENOENT)
        return refused(PutBackRefusal::other, quoted(*original) + " could not be examined: " +
                                                  std::generic_category().message(errno) + ".");

    if (hooks.beforeRename) hooks.beforeRename();

    // Everything again, as late as it can be: the path must still lead to
    // the folder opened, and the item in the Trash must still be the one.
    const UniqueFd again = openWithoutLinks(folder, error);
    if (!again.valid()) return folderRefusal(folder, error);
    const auto reached = linkStatusAt(again.get(), ".");
    const auto pinned = linkStatusAt(parent.get(), ".");
    if (!reached || !pinned || reached->device != pinned->device || reached->inode != pinned->inode)
        return refused(PutBackRefusal::folderNotReal,
                       "The folder " + quoted(folder) + " was replaced while the item was being put back.");
    const auto stillInTrash = linkStatusAt(files.get(), trashName);
    if (!stillInTrash)
        return refused(PutBackRefusal::trashItemGone,
                       "The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.");
    if (!sameObjectIdentity(identityOf(*stillInTrash), expected))
        return refused(PutBackRefusal::trashItemChanged,
                       "The item in the Trash has changed: " + quoted(*trashItem) + " is another item now.");

    // RENAME_NOREPLACE: what appeared at the original location since the
    // check stays. A file system without it is refused rather than risked.
    if (::renameat2(files.get(), trashName.c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE) != 0) {
        const int renameError = errno;
        if (renameError == EEXIST) return occupiedRefusal(*original);
        if (renameError == EXDEV) return otherDiskRefusal(folder);
        if (renameError == EINVAL || renameError == ENOSYS)
            return refused(PutBackRefusal::other, "The file system of " + quoted(folder) +
                                                      " cannot move an item without the risk of replacing another.");
        return refused(PutBackRefusal::other, quoted(*original) + " could not be put back: " +
                                                  std::generic_category().message(renameError) + ".");
    }

    // The item is back; the desktop's Trash must stop listing it.
    PutBackOutcome outcome{true, PutBackRefusal::none, {}, std::nullopt};
    const std::string infoFolder = parentOf(filesPath) + "/info";
    const std::string infoName = trashName + std::string(kInfoSuffix);
    UniqueFd info(::open(infoFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!info.valid() || (::unlinkat(info.get(), infoName.c_str(), 0) != 0 && errno != ENOENT))
        outcome.infoProblem = "its information file " + quoted(infoFolder + "/" + infoName) +
                              " could not be removed: " + std::generic_category().message(errno);
    return outcome;
}

}  // namespace skarbo::host
