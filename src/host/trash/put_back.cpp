#include "host/trash/put_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <unordered_map>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/fs/unique_fd.h"
#include "host/trash/trash_info.h"
#include "host/trash/trash_folders.h"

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

Error infoRefusal(const std::string& trashItem, const std::string& originalPath) {
    return refused(ErrorCode::trashItemChanged,
                   "The Trash no longer records " + quoted(originalPath) + " for " + quoted(trashItem) +
                       ": its information file is missing or tells of another move. Put it back from the Trash by "
                       "hand if it is the right one.");
}

Error changedRefusal(const std::string& trashItem) {
    return refused(ErrorCode::trashItemChanged,
                   "The item in the Trash has changed: " + quoted(trashItem) +
                       " is another item now. Put it back from the Trash by hand if it is the right one.");
}

Error notInTrashFolder(const std::string& trashPath) {
    return refused(ErrorCode::invalidLocation,
                   "The recorded Trash location " + quoted(trashPath) + " is not in a Trash folder.");
}

// The object `status` is the item recorded: device, inode and kind, and
// its birth time where one was recorded.
bool sameItem(const FileStatus& status, const TrashedItem& item) {
    if (!sameObjectIdentity(identityOf(status), item.identity)) return false;
    return !item.born || status.bornNanoseconds == *item.born;
}

bool sameStatus(const FileStatus& a, const FileStatus& b) {
    return a.device == b.device && a.inode == b.inode && a.kind == b.kind && a.bornNanoseconds == b.bornNanoseconds;
}

// The parts of a recorded Trash location ".../TRASH/files/NAME".
struct TrashLocation {
    std::string item;    // plain
    std::string folder;  // the trash folder
    std::string name;
};

std::optional<TrashLocation> locationOf(const std::string& trashPath) {
    const auto item = plainPath(trashPath);
    if (!item) return std::nullopt;
    const std::string files = deletingLastComponent(*item);
    if (lastComponent(files) != "files" || files == "/files") return std::nullopt;
    return TrashLocation{*item, deletingLastComponent(files), lastComponent(*item)};
}

// What the information file of the Trash entry `name` must say for the
// item: its original path where no birth time identifies the item, and the
// deletion date recorded of this move.
bool infoAgrees(int infoFolder, const std::string& name, const TrashedItem& item,
                const std::optional<std::string>& topFolder, bool pathAlways = false) {
    if (item.born && !item.deletionDate && !pathAlways) return true;
    const auto info = readTrashInfoAt(infoFolder, name + std::string(kTrashInfoSuffix));
    if (!info) return false;
    if ((!item.born || pathAlways) && !recordsPath(info->path, item.originalPath, topFolder)) return false;
    return !item.deletionDate || info->deletionDate == *item.deletionDate;
}

std::optional<std::string> topOf(const OpenTrash& trash) {
    if (trash.topFolder.empty()) return std::nullopt;
    return trash.topFolder;
}

// Everything checked, and held open, for a put back.
struct Prepared {
    TrashLocation location;
    std::shared_ptr<const OpenTrash> trash;
    FileStatus inTrash;
    std::string original;
    std::string folder;  // of the original
    std::string name;    // of the original
    UniqueFd parent;
    FileStatus parentStatus;  // of `parent`, which stays the object it is while open
};

// The existing trash folder `folder`, opened and checked as
// openExistingTrash does it: afresh for one put back, or kept by a run.
using TrashOpener = std::function<Result<std::shared_ptr<const OpenTrash>>(const std::string& folder)>;

// The trash folder of `location`; the refusal of the item's put back when
// it cannot be opened.
Result<std::shared_ptr<const OpenTrash>> openTrashOf(const TrashLocation& location, const TrashedItem& item,
                                                     const TrashOpener& open) {
    auto trash = open(location.folder);
    if (trash) return std::move(*trash);
    const Error& error = trash.error();
    if (error.code == ErrorCode::system && error.systemError == ENOENT) return trashItemGone();
    if (error.code == ErrorCode::trashRefused && error.message.starts_with("the folder "))
        return notInTrashFolder(item.trashPath);
    return refused(error.code == ErrorCode::trashRefused ? ErrorCode::invalidLocation : ErrorCode::system,
                   "The item cannot be put back from " + quoted(location.item) + ": " + error.message + ".",
                   error.systemError);
}

Result<Prepared> prepare(const TrashedItem& item, const TrashOpener& open) {
    const auto original = plainPath(item.originalPath);
    if (!original)
        return refused(ErrorCode::invalidLocation,
                       "The original location " + quoted(item.originalPath) + " is not a plain absolute path.");
    // Only an item of a real trash folder's "files" has an information file
    // to remove; anything else is not an item of the Trash, and a folder
    // merely named "files" elsewhere is not one.
    auto location = locationOf(item.trashPath);
    if (!location) return notInTrashFolder(item.trashPath);
    auto trash = openTrashOf(*location, item, open);
    if (!trash) return std::move(trash).error();
    const auto inTrash = linkStatusAt((*trash)->files.get(), location->name);
    if (!inTrash) return trashItemGone();
    if (!sameItem(*inTrash, item)) return changedRefusal(location->item);
    if (!infoAgrees((*trash)->info.get(), location->name, item, topOf(**trash)))
        return infoRefusal(location->item, *original);

    const std::string folder = deletingLastComponent(*original);
    const std::string name = lastComponent(*original);
    auto parent = openWithoutLinks(folder);
    if (!parent) return folderRefusal(folder, parent.error().systemError);
    const auto folderStatus = linkStatusAt(parent->get(), ".");
    if (!folderStatus) return folderRefusal(folder, folderStatus.error().systemError);
    if (folderStatus->device != inTrash->device) return otherDiskRefusal(folder);
    if (const auto present = linkStatusAt(parent->get(), name); present) return occupiedRefusal(*original);
    else if (present.error().systemError != ENOENT)
        return refused(ErrorCode::system,
                       quoted(*original) + " could not be examined: " + systemReason(present.error().systemError) + ".",
                       present.error().systemError);
    return Prepared{std::move(*location), std::move(*trash), *inTrash,          *original,
                    folder,              name,              std::move(*parent), *folderStatus};
}

// A trash folder opened for one put back alone.
TrashOpener openingEachTime(const TrashSettings& settings) {
    return [&settings](const std::string& folder) -> Result<std::shared_ptr<const OpenTrash>> {
        auto trash = openExistingTrash(folder, settings);
        if (!trash) return std::move(trash).error();
        return std::make_shared<const OpenTrash>(std::move(*trash));
    };
}

// The rename back of an item prepared, with the checks made again just
// before it, and the removal of its information file.
Result<PutBackDone> putBackPrepared(Prepared& p, const TrashPutBackSeams& seams) {
    if (seams.beforeRename) seams.beforeRename();

    // Everything again, as late as it can be: the path must still lead to
    // the folder opened, and the item in the Trash must still be the one.
    const auto again = openWithoutLinks(p.folder);
    if (!again) return folderRefusal(p.folder, again.error().systemError);
    const auto reached = linkStatusAt(again->get(), ".");
    if (!reached || reached->device != p.parentStatus.device || reached->inode != p.parentStatus.inode)
        return refused(ErrorCode::folderNotReal,
                       "The folder " + quoted(p.folder) + " was replaced while the item was being put back.");
    const auto stillInTrash = linkStatusAt(p.trash->files.get(), p.location.name);
    if (!stillInTrash) return trashItemGone();
    if (!sameStatus(*stillInTrash, p.inTrash)) return changedRefusal(p.location.item);

    if (seams.atRename) seams.atRename();

    // RENAME_NOREPLACE: what appeared at the original location since the
    // check stays. A file system without it is refused rather than risked.
    if (::renameat2(p.trash->files.get(), p.location.name.c_str(), p.parent.get(), p.name.c_str(), RENAME_NOREPLACE) !=
        0) {
        const int renameError = errno;
        if (renameError == ENOENT) return trashItemGone();
        if (renameError == EEXIST) return occupiedRefusal(p.original);
        if (renameError == EXDEV) return otherDiskRefusal(p.folder);
        if (renameError == EINVAL || renameError == ENOSYS)
            return refused(ErrorCode::system,
                           "The file system of " + quoted(p.folder) +
                               " cannot move an item without the risk of replacing another.",
                           renameError);
        return refused(ErrorCode::system,
                       quoted(p.original) + " could not be put back: " + systemReason(renameError) + ".", renameError);
    }

    if (seams.afterRename) seams.afterRename();

    // What arrived must be what was checked: an item swapped into the Trash
    // location after the last check was moved in its place, and must not be
    // reported, nor its information file removed, as the item put back.
    const auto arrived = linkStatusAt(p.parent.get(), p.name);
    if (!arrived || !sameStatus(*arrived, p.inTrash))
        return refused(ErrorCode::trashItemChanged,
                       "The item in the Trash was replaced just as it was put back: what is now at " +
                           quoted(p.original) + " is another item, moved from " + quoted(p.location.item) +
                           ". Check it, and move it back to the Trash by hand if it is not yours.");

    // The item is back; the desktop's Trash must stop listing it.
    PutBackDone done;
    const std::string infoName = p.location.name + std::string(kTrashInfoSuffix);
    if (::unlinkat(p.trash->info.get(), infoName.c_str(), 0) != 0 && errno != ENOENT) {
        const int infoError = errno;
        done.infoFileError = Error{ErrorCode::system, infoError,
                                   "its information file " + quoted(p.trash->path + "/info/" + infoName) +
                                       " could not be removed: " + systemReason(infoError)};
    }
    return done;
}

}  // namespace

namespace {

UniqueFd openInfoFolder(const std::string& trashFolder) {
    return UniqueFd(::open((trashFolder + "/info").c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool trashHoldsAt(const TrashLocation& location, const TrashedItem& item, TrashInfoFolders& infoFolders) {
    const auto status = linkStatus(location.item);
    if (!status || !sameItem(*status, item)) return false;
    if (item.born && !item.deletionDate) return true;
    const int info = infoFolders.of(location.folder);
    return info >= 0 && infoAgrees(info, location.name, item, std::nullopt);
}

}  // namespace

struct TrashInfoFolders::State {
    std::unordered_map<std::string, UniqueFd> opened;  // by the trash folder's path as recorded
};

TrashInfoFolders::TrashInfoFolders() : state_(std::make_unique<State>()) {}
TrashInfoFolders::~TrashInfoFolders() = default;
TrashInfoFolders::TrashInfoFolders(TrashInfoFolders&&) noexcept = default;
TrashInfoFolders& TrashInfoFolders::operator=(TrashInfoFolders&&) noexcept = default;

int TrashInfoFolders::of(const std::string& trashFolder) {
    if (const auto kept = state_->opened.find(trashFolder); kept != state_->opened.end()) return kept->second.get();
    UniqueFd folder = openInfoFolder(trashFolder);
    if (!folder.valid()) return -1;
    return state_->opened.emplace(trashFolder, std::move(folder)).first->second.get();
}

bool trashHolds(const TrashedItem& item, TrashInfoFolders& infoFolders) {
    const auto location = locationOf(item.trashPath);
    return location && trashHoldsAt(*location, item, infoFolders);
}

bool isBackInPlace(const TrashedItem& item) {
    const auto status = linkStatus(item.originalPath);
    return status && sameItem(*status, item);
}

bool trashHolds(const TrashedItem& item, FolderNames& folders, TrashInfoFolders& infoFolders) {
    const auto location = locationOf(item.trashPath);
    return location && folders.mayHold(location->item) && trashHoldsAt(*location, item, infoFolders);
}

bool isBackInPlace(const TrashedItem& item, FolderNames& folders) {
    return folders.mayHold(item.originalPath) && isBackInPlace(item);
}

Result<void> checkPutBack(const TrashedItem& item, const TrashSettings& settings) {
    auto prepared = prepare(item, openingEachTime(settings));
    if (!prepared) return std::move(prepared).error();
    return {};
}

Result<PutBackDone> putBackFromTrash(const TrashedItem& item, const TrashSettings& settings,
                                     const TrashPutBackSeams& seams) {
    auto prepared = prepare(item, openingEachTime(settings));
    if (!prepared) return std::move(prepared).error();
    return putBackPrepared(*prepared, seams);
}

struct TrashPutBackRun::State {
    TrashSettings settings;
    std::map<std::string, std::shared_ptr<const OpenTrash>> opened;  // by the trash folder's path as recorded
    TrashOpener open;
};

TrashPutBackRun::TrashPutBackRun(TrashSettings settings) : state_(std::make_unique<State>()) {
    state_->settings = std::move(settings);
    state_->open = [state = state_.get()](const std::string& folder) -> Result<std::shared_ptr<const OpenTrash>> {
        if (const auto kept = state->opened.find(folder); kept != state->opened.end()) return kept->second;
        auto trash = openExistingTrash(folder, state->settings);
        if (!trash) return std::move(trash).error();
        auto shared = std::make_shared<const OpenTrash>(std::move(*trash));
        state->opened.emplace(folder, shared);
        return shared;
    };
}

TrashPutBackRun::~TrashPutBackRun() = default;

const TrashSettings& TrashPutBackRun::settings() const { return state_->settings; }

Result<void> TrashPutBackRun::check(const TrashedItem& item) {
    auto prepared = prepare(item, state_->open);
    if (!prepared) return std::move(prepared).error();
    return {};
}

Result<PutBackDone> TrashPutBackRun::putBack(const TrashedItem& item, const TrashPutBackSeams& seams) {
    auto prepared = prepare(item, state_->open);
    if (!prepared) return std::move(prepared).error();
    return putBackPrepared(*prepared, seams);
}

bool removeLeftOverTrashInfo(const TrashedItem& item, const TrashSettings& settings) {
    const auto location = locationOf(item.trashPath);
    if (!location) return false;
    const auto trash = openExistingTrash(location->folder, settings);
    if (!trash) return false;
    const auto inTrash = linkStatusAt(trash->files.get(), location->name);
    if (inTrash || inTrash.error().systemError != ENOENT) return false;
    if (!isBackInPlace(item)) return false;
    if (!infoAgrees(trash->info.get(), location->name, item, topOf(*trash), /*pathAlways=*/true)) return false;
    const std::string infoName = location->name + std::string(kTrashInfoSuffix);
    return ::unlinkat(trash->info.get(), infoName.c_str(), 0) == 0;
}

}  // namespace skarbo::host
