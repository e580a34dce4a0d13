#include "host/trash/trash_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "host/fs/paths.h"
#include "host/system/environment.h"
#include "host/trash/mount_points.h"

namespace skarbo::host {

namespace {

Error refusal(std::string clause) { return Error{ErrorCode::trashRefused, 0, std::move(clause)}; }

Error failure(int error, std::string clause) { return Error{ErrorCode::system, error, std::move(clause)}; }

// What a trash folder is to the user, which decides the checks it must pass.
enum class FolderRole {
    // "$topdir/.Trash": set up by the administrator, shared by all users,
    // each of whom keeps a folder of their own inside it.
    shared,
    // A folder of this user alone: the home trash, "$topdir/.Trash/$uid",
    // "$topdir/.Trash-$uid", and the "files" and "info" folders inside each.
    own,
};

// Opens the folder `name` inside the folder `parent` (whose path is
// `parentPath`), creating it with mode 0700 when it is missing and `create`
// is set. Every check a trash folder must pass before anything of the user's
// goes into it is made here. A failure's message is a clause naming the folder.
Result<UniqueFd> openTrashFolder(int parent, const std::string& parentPath, const std::string& name, FolderRole role,
                                 ::uid_t uid, bool create) {
    const std::string path = appending(parentPath, name);
    const auto refuse = [&](const std::string& why) { return refusal("the Trash folder " + quoted(path) + " " + why); };
    const auto fail = [&](const std::string& what, int error) {
        return failure(error, "the Trash folder " + quoted(path) + " " + what + ": " + systemReason(error));
    };

    struct stat checked {};
    bool created = false;
    if (::fstatat(parent, name.c_str(), &checked, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !create) return fail("could not be opened", errno);
        // EEXIST: made by someone else meanwhile; it is checked like any other.
        if (::mkdirat(parent, name.c_str(), 0700) == 0)
            created = true;
        else if (errno != EEXIST)
            return fail("could not be created", errno);
        if (::fstatat(parent, name.c_str(), &checked, AT_SYMLINK_NOFOLLOW) != 0) return fail("could not be opened", errno);
    }

    // A symbolic link is never followed: whoever planted it would choose
    // where the user's items go.
    if (S_ISLNK(checked.st_mode)) return refuse("is a symbolic link");

    // Only a real folder can hold trashed items and their information files.
    if (!S_ISDIR(checked.st_mode)) return refuse("is not a folder");

    if (role == FolderRole::shared) {
        // Without the sticky bit any user could rename or remove the folders
        // of the other users inside it, and put one of their own in its place.
        if ((checked.st_mode & S_ISVTX) == 0) return refuse("does not have the sticky bit set");
    } else {
        // A folder owned by someone else is theirs to read, to empty, and to
        // fill with look-alike entries.
        if (checked.st_uid != uid) return refuse("belongs to another user");
    }

    UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) return fail("could not be opened", errno);

    // The folder opened must be the folder checked, not one swapped in since.
    struct stat opened {};
    if (::fstat(folder.get(), &opened) != 0) return fail("could not be opened", errno);
    if (opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino)
        return refuse("changed while it was being checked");

    // mkdir honours the umask; a new trash folder is the user's alone.
    if (created && ::fchmod(folder.get(), 0700) != 0) return fail("could not be protected", errno);
    return folder;
}

// The trash folder `folder`, at `path`, with its "files" and "info" folders.
Result<OpenTrash> openContents(std::string path, std::string topFolder, const UniqueFd& folder, ::uid_t uid,
                               bool create = true) {
    auto files = openTrashFolder(folder.get(), path, "files", FolderRole::own, uid, create);
    if (!files) return std::move(files).error();
    auto info = openTrashFolder(folder.get(), path, "info", FolderRole::own, uid, create);
    if (!info) return std::move(info).error();
    return OpenTrash{std::move(path), std::move(topFolder), std::move(*files), std::move(*info), {}};
}

Result<OpenTrash> openHomeTrash(const std::string& homeTrash, ::uid_t uid) {
    const std::string parentPath = deletingLastComponent(homeTrash);
    const std::string name = lastComponent(homeTrash);

    // The folders above the home trash (such as ~/.local/share) belong to
    // the user's own setup and may be links; missing ones are created 0700,
    // as data folders of a user are.
    for (std::size_t slash = parentPath.find('/', 1);; slash = parentPath.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? parentPath : parentPath.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            return failure(error, "the folder " + quoted(prefix) + " could not be created: " + systemReason(error));
        }
        if (slash == std::string::npos) break;
    }
    UniqueFd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        const int error = errno;
        return failure(error, "the folder " + quoted(parentPath) + " could not be opened: " + systemReason(error));
    }

    auto folder = openTrashFolder(parent.get(), parentPath, name, FolderRole::own, uid, true);
    if (!folder) return std::move(folder).error();
    return openContents(homeTrash, {}, *folder, uid);
}

Result<OpenTrash> openMountTrash(const std::string& topFolder, ::uid_t uid) {
    UniqueFd top(::open(topFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) {
        const int error = errno;
        return failure(error, "the top folder " + quoted(topFolder) +
                                  " of its file system could not be opened: " + systemReason(error));
    }
    const std::string uidName = std::to_string(uid);

    // The administrator's shared ".Trash" is used when it passes its checks;
    // any failure on that road, including a per-user folder that fails its
    // own, falls back to the user's ".Trash-$uid".
    if (const auto shared = openTrashFolder(top.get(), topFolder, ".Trash", FolderRole::shared, uid, false)) {
        const std::string sharedPath = appending(topFolder, ".Trash");
        if (const auto perUser = openTrashFolder(shared->get(), sharedPath, uidName, FolderRole::own, uid, true))
            if (auto trash = openContents(appending(sharedPath, uidName), topFolder, *perUser, uid)) return trash;
    }

    const std::string ownName = ".Trash-" + uidName;
    auto own = openTrashFolder(top.get(), topFolder, ownName, FolderRole::own, uid, true);
    if (!own) return std::move(own).error();
    return openContents(appending(topFolder, ownName), topFolder, *own, uid);
}

// The device of `path`, or of its nearest existing ancestor: a home trash
// not made yet will be made on the file system of the folder above it.
std::optional<::dev_t> deviceOfNearest(std::string path) {
    for (;;) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) return status.st_dev;
        if (path == "/" || path.empty()) return std::nullopt;
        path = deletingLastComponent(path);
    }
}

std::shared_ptr<const OpenTrash> kept(OpenTrash trash) {
    // Compared without links on either side, as the rename will see them.
    trash.resolved = canonicalPath(trash.path).value_or(trash.path);
    return std::make_shared<const OpenTrash>(std::move(trash));
}

// The trash folder `name` of the top folder `topFolder` of a file system,
// which must exist: ".Trash-$uid", or "$uid" of the shared ".Trash".
Result<OpenTrash> openExistingMountTrash(const std::string& topFolder, bool shared, ::uid_t uid) {
    UniqueFd top(::open(topFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) {
        const int error = errno;
        return failure(error, "the top folder " + quoted(topFolder) + " could not be opened: " + systemReason(error));
    }
    const std::string uidName = std::to_string(uid);
    if (!shared) {
        auto own = openTrashFolder(top.get(), topFolder, ".Trash-" + uidName, FolderRole::own, uid, false);
        if (!own) return std::move(own).error();
        return openContents(appending(topFolder, ".Trash-" + uidName), topFolder, *own, uid, false);
    }
    auto sharedFolder = openTrashFolder(top.get(), topFolder, ".Trash", FolderRole::shared, uid, false);
    if (!sharedFolder) return std::move(sharedFolder).error();
    const std::string sharedPath = appending(topFolder, ".Trash");
    auto perUser = openTrashFolder(sharedFolder->get(), sharedPath, uidName, FolderRole::own, uid, false);
    if (!perUser) return std::move(perUser).error();
    return openContents(appending(sharedPath, uidName), topFolder, *perUser, uid, false);
}

}  // namespace

Result<OpenTrash> openExistingTrash(const std::string& trashFolder, const TrashSettings& settings) {
    const auto notTrash = [&] {
        return refusal("the folder " + quoted(trashFolder) + " is not a Trash folder of this user");
    };
    const auto clean = plainAbsolutePath(trashFolder);
    if (!clean || clean->empty()) return notTrash();
    const auto home = plainAbsolutePath(settings.homeTrash);
    bool isHome = home && !home->empty() && *clean == *home;
    if (!isHome && home && !home->empty()) {
        // The home trash may be reached through a link (~/.local/share often is).
        const auto resolved = canonicalPath(*clean);
        const auto resolvedHome = canonicalPath(*home);
        isHome = resolved && resolvedHome && *resolved == *resolvedHome;
    }
    if (isHome) {
        const std::string parentPath = deletingLastComponent(*home);
        UniqueFd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent.valid()) {
            const int error = errno;
            return failure(error, "the folder " + quoted(parentPath) + " could not be opened: " + systemReason(error));
        }
        auto folder = openTrashFolder(parent.get(), parentPath, lastComponent(*home), FolderRole::own, settings.uid, false);
        if (!folder) return std::move(folder).error();
        return openContents(*home, {}, *folder, settings.uid, false);
    }

    // Another file system's trash: named as the mover names it, at the top
    // folder of a mounted file system.
    const std::string name = lastComponent(*clean);
    const std::string above = deletingLastComponent(*clean);
    const std::string uidName = std::to_string(settings.uid);
    std::string top;
    bool shared = false;
    if (name == ".Trash-" + uidName) {
        top = above;
    } else if (name == uidName && lastComponent(above) == ".Trash") {
        top = deletingLastComponent(above);
        shared = true;
    } else {
        return notTrash();
    }
    if (top.empty()) top = "/";
    bool mounted = settings.topFolder && plainAbsolutePath(*settings.topFolder).value_or("\n") ==
                                             (top == "/" ? std::string() : top);
    if (!mounted) {
        for (const std::string& point : currentMountPoints())
            if (point == top) mounted = true;
    }
    if (!mounted) return notTrash();
    return openExistingMountTrash(top, shared, settings.uid);
}

TrashSettings currentTrashSettings() { return {homeTrashFolder(homeFolder()), ::getuid(), std::nullopt}; }

Result<std::string> mountTrashFolder(const std::string& topFolder, ::uid_t uid) {
    auto trash = openMountTrash(topFolder, uid);
    if (!trash) return std::move(trash).error();
    return trash->path;
}

struct TrashRun::State {
    TrashSettings settings;
    // What is known once: the device of the home trash (or of the folder it
    // will be made in), and the mount points.
    std::optional<std::optional<::dev_t>> homeDevice;
    std::optional<std::vector<std::string>> mountPoints;
    // The trash folders opened so far: the home trash, and one per top
    // folder of another file system.
    std::shared_ptr<const OpenTrash> home;
    std::map<std::string, std::shared_ptr<const OpenTrash>> mounts;
};

TrashRun::TrashRun(TrashSettings settings) : state_(std::make_unique<State>()) { state_->settings = std::move(settings); }
TrashRun::~TrashRun() = default;
const TrashSettings& TrashRun::settings() const { return state_->settings; }

Result<TrashChoice> TrashRun::trashFor(const std::string& itemPath, const std::string& parentPath, ::dev_t device) {
    State& run = *state_;
    const TrashSettings& settings = run.settings;
    // Without a home trash there is no telling which items belong in it.
    if (settings.homeTrash.size() < 2 || settings.homeTrash.front() != '/')
        return refusal("the home Trash folder " + quoted(settings.homeTrash) + " is not an absolute location");
    if (!run.homeDevice) run.homeDevice = deviceOfNearest(settings.homeTrash);

    std::shared_ptr<const OpenTrash>* cached = nullptr;
    std::string top;
    if (*run.homeDevice == device) {
        cached = &run.home;
    } else {
        if (settings.topFolder) {
            top = *settings.topFolder;
        } else {
            if (!run.mountPoints) run.mountPoints = currentMountPoints();
            top = topFolderOf(parentPath, device, *run.mountPoints);
        }
        cached = &run.mounts[top];
    }
    if (!*cached) {
        auto opened = cached == &run.home ? openHomeTrash(settings.homeTrash, settings.uid) : openMountTrash(top, settings.uid);
        if (!opened) return std::move(opened).error();
        *cached = kept(std::move(*opened));
    }
    const std::shared_ptr<const OpenTrash> trash = *cached;

    const std::string& trashFolder = trash->resolved;
    if (itemPath == trashFolder) return refusal("it is the Trash folder");
    if (isInside(itemPath, trashFolder)) return refusal("it is already in the Trash");
    if (isInside(trashFolder, itemPath)) return refusal("it contains the Trash folder " + quoted(trash->path));

    TrashChoice choice{trash, itemPath};
    if (!trash->topFolder.empty() && isInside(itemPath, trash->topFolder))
        choice.recordedPath =
            trash->topFolder == "/" ? itemPath.substr(1) : itemPath.substr(trash->topFolder.size() + 1);
    return choice;
}

}  // namespace skarbo::host
