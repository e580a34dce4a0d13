#include "host/trash/trash.h"

#include "host/system/environment.h"
#include "host/fs/paths.h"
#include "host/fs/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace skarbo::host {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string reason(int error) { return std::generic_category().message(error); }

std::string quoted(std::string_view path) { return "“" + std::string(path) + "”"; }

std::string joined(std::string_view folder, std::string_view name) {
    std::string result(folder);
    if (result.empty() || result.back() != '/') result += '/';
    result += name;
    return result;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

bool isInside(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.size() > 1 && path.front() == '/';
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

std::optional<std::string> realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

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
// goes into it is made here. On failure returns an invalid descriptor and
// sets `problem` to a clause naming the folder.
UniqueFd openTrashFolder(int parent, const std::string& parentPath, const std::string& name, FolderRole role,
                   ::uid_t uid, bool create, std::string& problem) {
    const std::string path = joined(parentPath, name);
    const auto refuse = [&](const std::string& why) {
        problem = "the Trash folder " + quoted(path) + " " + why;
        return UniqueFd();
    };

    struct stat checked {};
    bool created = false;
    if (::fstatat(parent, name.c_str(), &checked, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !create) return refuse("could not be opened: " + reason(errno));
        // EEXIST: made by someone else meanwhile; it is checked like any other.
        if (::mkdirat(parent, name.c_str(), 0700) == 0)
            created = true;
        else if (errno != EEXIST)
            return refuse("could not be created: " + reason(errno));
        if (::fstatat(parent, name.c_str(), &checked, AT_SYMLINK_NOFOLLOW) != 0)
            return refuse("could not be opened: " + reason(errno));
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
    if (!folder.valid()) return refuse("could not be opened: " + reason(errno));

    // The folder opened must be the folder checked, not one swapped in since.
    struct stat opened {};
    if (::fstat(folder.get(), &opened) != 0) return refuse("could not be opened: " + reason(errno));
    if (opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino)
        return refuse("changed while it was being checked");

    // mkdir honours the umask; a new trash folder is the user's alone.
    if (created && ::fchmod(folder.get(), 0700) != 0) return refuse("could not be protected: " + reason(errno));
    return folder;
}

// A trash folder that passed every check, held open so that nothing done
// through it can be redirected by a rename of its path.
struct OpenTrash {
    std::string path;
    std::string topFolder;  // empty for the home trash, whose Path= lines are absolute
    UniqueFd files;
    UniqueFd info;
    std::string resolved;   // `path` without links, as a rename sees it
};

bool openContents(OpenTrash& trash, const UniqueFd& folder, ::uid_t uid, std::string& problem) {
    trash.files = openTrashFolder(folder.get(), trash.path, "files", FolderRole::own, uid, true, problem);
    if (!trash.files.valid()) return false;
    trash.info = openTrashFolder(folder.get(), trash.path, "info", FolderRole::own, uid, true, problem);
    return trash.info.valid();
}

std::optional<OpenTrash> openHomeTrash(const std::string& homeTrash, ::uid_t uid, std::string& problem) {
    const std::string parentPath = parentOf(homeTrash);
    const std::string name = homeTrash.substr(homeTrash.rfind('/') + 1);

    // The folders above the home trash (such as ~/.local/share) belong to
    // the user's own setup and may be links; missing ones are created 0700,
    // as data folders of a user are.
    for (std::size_t slash = parentPath.find('/', 1);; slash = parentPath.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? parentPath : parentPath.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "the folder " + quoted(prefix) + " could not be created: " + reason(errno);
            return std::nullopt;
        }
        if (slash == std::string::npos) break;
    }
    UniqueFd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        problem = "the folder " + quoted(parentPath) + " could not be opened: " + reason(errno);
        return std::nullopt;
    }

    UniqueFd folder = openTrashFolder(parent.get(), parentPath, name, FolderRole::own, uid, true, problem);
    if (!folder.valid()) return std::nullopt;
    OpenTrash trash{homeTrash, {}, UniqueFd(), UniqueFd(), {}};
    if (!openContents(trash, folder, uid, problem)) return std::nullopt;
    return trash;
}

std::optional<OpenTrash> openMountTrash(const std::string& topFolder, ::uid_t uid, std::string& problem) {
    UniqueFd top(::open(topFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) {
        problem = "the top folder " + quoted(topFolder) + " of its file system could not be opened: " + reason(errno);
        return std::nullopt;
    }
    const std::string uidName = std::to_string(uid);

    // The administrator's shared ".Trash" is used when it passes its checks;
    // any failure on that road, including a per-user folder that fails its
    // own, falls back to the user's ".Trash-$uid".
    std::string sharedProblem;
    UniqueFd shared = openTrashFolder(top.get(), topFolder, ".Trash", FolderRole::shared, uid, false, sharedProblem);
    if (shared.valid()) {
        const std::string sharedPath = joined(topFolder, ".Trash");
        UniqueFd perUser = openTrashFolder(shared.get(), sharedPath, uidName, FolderRole::own, uid, true, sharedProblem);
        if (perUser.valid()) {
            OpenTrash trash{joined(sharedPath, uidName), topFolder, UniqueFd(), UniqueFd(), {}};
            if (openContents(trash, perUser, uid, sharedProblem)) return trash;
        }
    }

    const std::string ownName = ".Trash-" + uidName;
    UniqueFd own = openTrashFolder(top.get(), topFolder, ownName, FolderRole::own, uid, true, problem);
    if (!own.valid()) return std::nullopt;
    OpenTrash trash{joined(topFolder, ownName), topFolder, UniqueFd(), UniqueFd(), {}};
    if (!openContents(trash, own, uid, problem)) return std::nullopt;
    return trash;
}

// The device of `path`, or of its nearest existing ancestor: a home trash
// not made yet will be made on the file system of the folder above it.
std::optional<::dev_t> deviceOfNearest(std::string path) {
    for (;;) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) return status.st_dev;
        if (path == "/" || path.empty()) return std::nullopt;
        path = parentOf(path);
    }
}

// The top folder of the file system holding the folder `resolvedParent`
// (which has no links on its path): walking up while the device stays the
// same, but never above the mount point the mount table gives. The walk finds
// the root of a file system that shows no mount of its own (a btrfs
// subvolume); the mount table finds the edge of a bind mount, across which
// nothing can be renamed although the device is the same.
std::vector<std::string> currentMountPoints() {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    return mountPoints(text.str());
}

std::string topFolderOf(const std::string& resolvedParent, ::dev_t device, const std::vector<std::string>& points) {
    const std::string limit = innermostMountPoint(resolvedParent, points);

    std::string current = resolvedParent;
    while (current != limit && current != "/") {
        const std::string up = parentOf(current);
        struct stat status {};
        if (::stat(up.c_str(), &status) != 0 || status.st_dev != device) break;
        current = up;
    }
    return current;
}

// Percent-encoding of RFC 2396 for the Path= line: letters, digits, the
// unreserved marks and "/" stay as they are; every other byte, non-ASCII
// bytes of UTF-8 names included, becomes "%XX".
std::string percentEncoded(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "-_.!~*'()/";
    std::string result;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           kept.find(c) != std::string_view::npos;
        if (plain) {
            result += c;
        } else {
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0xf];
        }
    }
    return result;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The first `length` bytes of `text`, shortened further so that no UTF-8
// sequence is cut in two.
std::string utf8Prefix(std::string_view text, std::size_t length) {
    if (length >= text.size()) return std::string(text);
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text.substr(0, length));
}

// The name of the `n`th try for an item called `name`: the name itself, then
// "name 2.ext", "name 3.ext", ... The stem is shortened when the result would
// not leave room for the information file's ".trashinfo" within `maxBytes`
// (the longest name the file system takes).
std::string trashedName(const std::string& name, unsigned n, std::size_t maxBytes) {
    const std::size_t room = maxBytes > kInfoSuffix.size() ? maxBytes - kInfoSuffix.size() : 0;
    std::string stem = name;
    std::string extension;
    const auto dot = name.rfind('.');
    // A leading dot (".profile") starts no extension, and an extension too
    // long to leave room for the name is treated as part of the name.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size() && name.size() - dot <= room / 2) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string counter = n > 1 ? " " + std::to_string(n) : std::string();
    if (counter.size() + extension.size() >= room) {
        stem = name;
        extension.clear();
    }
    const std::size_t used = counter.size() + extension.size();
    const std::size_t stemRoom = room > used ? room - used : 0;
    return utf8Prefix(stem, stemRoom) + counter + extension;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

constexpr unsigned kMaxTries = 100000;

std::size_t longestName(const OpenTrash& trash) {
    long nameMax = ::fpathconf(trash.info.get(), _PC_NAME_MAX);
    if (nameMax <= 0 || nameMax > NAME_MAX) nameMax = NAME_MAX;
    return static_cast<std::size_t>(nameMax);
}

std::string infoPathOf(const OpenTrash& trash, const std::string& candidate) {
    return joined(joined(trash.path, "info"), candidate + std::string(kInfoSuffix));
}

// What a pinned move adds to the plain one.
struct ReserveOptions {
    unsigned firstTry = 1;  // the try whose name the caller already knows
    // Called before a name other than the first try's is reserved; false stops.
    std::function<bool(const std::string& infoPath)> reserving;
    // Called just before the rename; false means the item changed meanwhile.
    std::function<bool()> unchanged;
};

// Moves `name` in `parent` into the trash under a free name: reserves the
// name with the information file, then renames the item; if the rename fails
// the information file goes again. Returns the name used, or sets `problem`
// (and `changed` when `options.unchanged` said so).
std::optional<std::string> reserveAndMove(const OpenTrash& trash, int parent, const std::string& name,
                                          const std::string& pathLine, std::string& problem,
                                          const ReserveOptions& options = {}, bool* changed = nullptr) {
    const std::size_t nameMax = longestName(trash);
    const std::string contents = "[Trash Info]\nPath=" + pathLine + "\nDeletionDate=" + deletionDate() + "\n";

    for (unsigned n = options.firstTry; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(name, n, nameMax);
        struct stat existing {};
        if (::fstatat(trash.files.get(), candidate.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            problem = "the Trash folder " + quoted(joined(trash.path, "files")) + " could not be read: " + reason(errno);
            return std::nullopt;
        }

        const std::string infoName = candidate + std::string(kInfoSuffix);
        if (n != options.firstTry && options.reserving && !options.reserving(infoPathOf(trash, candidate))) {
            problem = "its move was abandoned before anything was written to the Trash";
            return std::nullopt;
        }
        UniqueFd info(::openat(trash.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0600));
        if (!info.valid()) {
            if (errno == EEXIST) continue;
            problem = "its information file could not be created in the Trash: " + reason(errno);
            return std::nullopt;
        }
        // The information file must be on disk before the item moves, so that
        // a crash can never leave a trashed item nobody can restore. Its own
        // fsync also makes its new name durable on the journaling file
        // systems of this host (ext4, xfs and btrfs commit the name with the
        // file), so the info folder is not flushed again for every item.
        const int infoFd = info.release();
        int error = 0;
        if (!writeAll(infoFd, contents) || ::fsync(infoFd) != 0) error = errno;
        if (::close(infoFd) != 0 && error == 0) error = errno;
        if (error != 0) {
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            problem = "its information file could not be written in the Trash: " + reason(error);
            return std::nullopt;
        }

        if (options.unchanged && !options.unchanged()) {
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            problem = "it changed after it was examined";
            if (changed) *changed = true;
            return std::nullopt;
        }

        // RENAME_NOREPLACE keeps an entry that appeared in files/ since the
        // check above; file systems without it get the plain rename.
        int moved = ::renameat2(parent, name.c_str(), trash.files.get(), candidate.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
            moved = ::renameat(parent, name.c_str(), trash.files.get(), candidate.c_str());
        if (moved == 0) {
            ::fsync(trash.files.get());  // best effort, as above
            return candidate;
        }
        error = errno;
        ::unlinkat(trash.info.get(), infoName.c_str(), 0);
        if (error == EEXIST) continue;
        if (error == EXDEV)
            problem = "it is on a different file system from the Trash folder " + quoted(trash.path) +
                      ", and items are only ever moved, never copied";
        else
            problem = reason(error);
        return std::nullopt;
    }
    problem = "no free name is left for it in the Trash folder " + quoted(trash.path);
    return std::nullopt;
}

}  // namespace

UniqueFd openWithoutLinks(const std::string& folder, int& error) {
    UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        error = errno;
        return current;
    }
    for (std::size_t start = 1; start < folder.size();) {
        auto end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        const std::string component = folder.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        if (component == "." || component == "..") {
            error = EINVAL;
            return UniqueFd();
        }
        const int next = ::openat(current.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            error = errno;
            return UniqueFd();
        }
        current.reset(next);
    }
    return current;
}

namespace {

bool sameObject(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            result += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}


}  // namespace

struct TrashRun::State {
    TrashSettings settings;
    // What is known once: the device of the home trash (or of the folder it
    // will be made in), and the mount points.
    std::optional<std::optional<::dev_t>> homeDevice;
    std::optional<std::vector<std::string>> mountPoints;
    // The trash folders opened so far: the home trash, and one per top
    // folder of another file system. A folder that could not be opened is
    // not kept: the next item tries again and reports its own problem.
    std::shared_ptr<const OpenTrash> home;
    std::map<std::string, std::shared_ptr<const OpenTrash>> mounts;
};

TrashRun::TrashRun(TrashSettings settings) : state_(std::make_unique<State>()) { state_->settings = std::move(settings); }
TrashRun::~TrashRun() = default;
const TrashSettings& TrashRun::settings() const { return state_->settings; }

namespace {

std::shared_ptr<const OpenTrash> kept(std::optional<OpenTrash> trash) {
    if (!trash) return nullptr;
    // Compared without links on either side, as the rename will see them.
    trash->resolved = realPath(trash->path).value_or(trash->path);
    return std::make_shared<const OpenTrash>(std::move(*trash));
}

// The trash for an item of `device` whose parent folder `parentPath` has no
// links on it, checked not to be the item or inside it; sets `recorded` to
// the item's Path= text, or `problem`.
std::shared_ptr<const OpenTrash> trashFor(const std::string& itemPath, const std::string& parentPath, ::dev_t device,
                                          TrashRun::State& run, std::string& recorded, std::string& problem) {
    const TrashSettings& settings = run.settings;
    // Without a home trash there is no telling which items belong in it.
    if (settings.homeTrash.size() < 2 || settings.homeTrash.front() != '/') {
        problem = "the home Trash folder " + quoted(settings.homeTrash) + " is not an absolute location";
        return nullptr;
    }
    if (!run.homeDevice) run.homeDevice = deviceOfNearest(settings.homeTrash);
    std::shared_ptr<const OpenTrash> trash;
    if (*run.homeDevice == device) {
        if (!run.home) run.home = kept(openHomeTrash(settings.homeTrash, settings.uid, problem));
        trash = run.home;
    } else {
        std::string top;
        if (settings.topFolder) {
            top = *settings.topFolder;
        } else {
            if (!run.mountPoints) run.mountPoints = currentMountPoints();
            top = topFolderOf(parentPath, device, *run.mountPoints);
        }
        auto& cached = run.mounts[top];
        if (!cached) cached = kept(openMountTrash(top, settings.uid, problem));
        trash = cached;
    }
    if (!trash) return nullptr;

    const std::string& trashFolder = trash->resolved;
    if (itemPath == trashFolder) problem = "it is the Trash folder";
    else if (isInside(itemPath, trashFolder)) problem = "it is already in the Trash";
    else if (isInside(trashFolder, itemPath)) problem = "it contains the Trash folder " + quoted(trash->path);
    if (!problem.empty()) return nullptr;

    // The home trash records absolute paths; a trash at the top of a file
    // system records them relative to that top folder, so they stay right
    // wherever the file system is mounted next time.
    recorded = itemPath;
    if (!trash->topFolder.empty() && isInside(itemPath, trash->topFolder))
        recorded = trash->topFolder == "/" ? itemPath.substr(1) : itemPath.substr(trash->topFolder.size() + 1);
    return trash;
}

}  // namespace

struct PinnedTrashMove::State {
    std::string path;        // as given, for messages
    std::string parentPath;  // plain, without links when `parent` is open
    std::string name;
    UniqueFd parent;
    std::shared_ptr<const OpenTrash> trash;
    std::string pathLine;
    unsigned firstTry = 1;
    // Set when the move cannot take place.
    std::string problem;
    bool changed = false;
};

PinnedTrashMove::PinnedTrashMove(const std::string& path, const TrashSettings& settings)
    : state_(std::make_unique<State>()) {
    TrashRun run(settings);
    prepare(path, run);
}

PinnedTrashMove::PinnedTrashMove(const std::string& path, TrashRun& run) : state_(std::make_unique<State>()) {
    prepare(path, run);
}

void PinnedTrashMove::prepare(const std::string& path, TrashRun& run) {
    State& s = *state_;
    s.path = path;
    const auto clean = plainAbsolutePath(path);
    if (!clean) {
        s.problem = "its location is not a plain absolute path";
        return;
    }
    if (*clean == "") {
        s.problem = "it is the root folder";
        return;
    }
    s.parentPath = parentOf(*clean);
    s.name = clean->substr(clean->rfind('/') + 1);

    // Anything that stops the walk or the look at the item means the path no
    // longer leads to what was scanned there.
    int error = 0;
    s.parent = openWithoutLinks(s.parentPath, error);
    struct stat item {};
    if (!s.parent.valid() || ::fstatat(s.parent.get(), s.name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        s.changed = true;
        s.problem = "it changed after it was examined";
        return;
    }
    struct stat parentStatus {};
    if (::fstat(s.parent.get(), &parentStatus) != 0) {
        s.problem = reason(errno);
        return;
    }
    if (parentStatus.st_dev != item.st_dev) {
        s.problem = "it is the top folder of a mounted file system";
        return;
    }

    std::string recorded;
    s.trash = trashFor(*clean, s.parentPath, item.st_dev, *run.state_, recorded, s.problem);
    if (!s.trash) return;
    s.pathLine = percentEncoded(recorded);

    // The first name free in both folders now; the move starts with it.
    const std::size_t nameMax = longestName(*s.trash);
    for (unsigned n = 1; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(s.name, n, nameMax);
        struct stat existing {};
        if (::fstatat(s.trash->files.get(), candidate.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
        const std::string infoName = candidate + std::string(kInfoSuffix);
        if (::fstatat(s.trash->info.get(), infoName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
        s.firstTry = n;
        infoPath_ = infoPathOf(*s.trash, candidate);
        return;
    }
    s.problem = "no free name is left for it in the Trash folder " + quoted(s.trash->path);
}

PinnedTrashMove::~PinnedTrashMove() = default;
PinnedTrashMove::PinnedTrashMove(PinnedTrashMove&&) noexcept = default;
PinnedTrashMove& PinnedTrashMove::operator=(PinnedTrashMove&&) noexcept = default;

TrashOutcome PinnedTrashMove::move(const FileIdentity& expected, const Hooks& hooks) {
    State& s = *state_;
    const auto fail = [&](const std::string& why, bool changed) {
        return TrashOutcome{false, std::nullopt, quoted(s.path) + " could not be moved to the Trash: " + why, changed};
    };
    if (!s.problem.empty()) return fail(s.problem, s.changed);

    const auto isExpected = [&] {
        const auto now = linkStatusAt(s.parent.get(), s.name);
        return now && identityOf(*now) == expected;
    };
    if (!isExpected()) return fail("it changed after it was examined", true);
    if (hooks.refuse)
        if (auto message = hooks.refuse()) return TrashOutcome{false, std::nullopt, *message, false};

    ReserveOptions options;
    options.firstTry = s.firstTry;
    options.reserving = hooks.reserving;
    options.unchanged = [&] {
        if (hooks.beforeRename) hooks.beforeRename();
        // The path must still lead to the pinned folder: a folder swapped
        // for a link or another folder since would make the journal and
        // the Trash record a path that no longer names what moved.
        int error = 0;
        const UniqueFd again = openWithoutLinks(s.parentPath, error);
        struct stat pinned {};
        struct stat reached {};
        if (!again.valid() || ::fstat(again.get(), &reached) != 0 || ::fstat(s.parent.get(), &pinned) != 0 ||
            !sameObject(pinned, reached))
            return false;
        return isExpected();
    };
    std::string problem;
    bool changed = false;
    const auto trashedAs = reserveAndMove(*s.trash, s.parent.get(), s.name, s.pathLine, problem, options, &changed);
    if (!trashedAs) return fail(problem, changed);
    return TrashOutcome{true, joined(joined(s.trash->path, "files"), *trashedAs), {}, false};
}

bool removeUnusedTrashInfo(const std::string& infoPath, const std::string& originalPath) {
    if (infoPath.size() <= kInfoSuffix.size() || !infoPath.ends_with(kInfoSuffix)) return false;
    const std::string infoFolder = parentOf(infoPath);
    if (!infoFolder.ends_with("/info")) return false;
    const std::string name = infoPath.substr(infoFolder.size() + 1, infoPath.size() - infoFolder.size() - 1 - kInfoSuffix.size());
    if (name.empty() || name.find('/') != std::string::npos) return false;

    // The item reached the Trash: its information file is what restores it.
    struct stat status {};
    const std::string filesEntry = joined(joined(parentOf(infoFolder), "files"), name);
    if (::lstat(filesEntry.c_str(), &status) == 0 || errno != ENOENT) return false;
    // The item is no longer where it was: the information file may be all
    // that tells where it came from.
    if (::lstat(originalPath.c_str(), &status) != 0) return false;

    UniqueFd info(::open(infoPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!info.valid() || ::fstat(info.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > 65536)
        return false;
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(info.get(), text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        filled += static_cast<std::size_t>(n);
    }
    if (!text.empty()) {
        const auto start = text.find("\nPath=");
        if (start == std::string::npos) return false;
        const auto end = text.find('\n', start + 1);
        if (end == std::string::npos) return false;
        const std::string recorded = percentDecoded(std::string_view(text).substr(start + 6, end - start - 6));
        // A trash at the top of a file system records the path below it.
        const bool same = recorded.starts_with('/') ? recorded == originalPath
                                                    : !recorded.empty() && originalPath.ends_with("/" + recorded);
        if (!same) return false;
    }
    return ::unlink(infoPath.c_str()) == 0;
}


std::vector<std::string> mountPoints(std::string_view mountInfo) {
    std::vector<std::string> points;
    while (!mountInfo.empty()) {
        const auto end = mountInfo.find('\n');
        std::string_view line = mountInfo.substr(0, end);
        mountInfo = end == std::string_view::npos ? std::string_view() : mountInfo.substr(end + 1);

        // Fields: mount id, parent id, major:minor, root, mount point, ...
        for (int field = 0; field < 4 && !line.empty(); ++field) {
            const auto space = line.find(' ');
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        }
        const std::string_view escaped = line.substr(0, line.find(' '));
        if (escaped.empty() || escaped.front() != '/') continue;

        std::string point;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            const auto isOctal = [&](std::size_t at) { return escaped[at] >= '0' && escaped[at] <= '7'; };
            if (escaped[i] == '\\' && i + 3 < escaped.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
                point += static_cast<char>((escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 + (escaped[i + 3] - '0'));
                i += 3;
            } else {
                point += escaped[i];
            }
        }
        points.push_back(std::move(point));
    }
    return points;
}

std::string innermostMountPoint(std::string_view path, const std::vector<std::string>& points) {
    std::string best = "/";
    for (const auto& point : points) {
        if ((point == path || isInside(path, point)) && point.size() >= best.size()) best = point;
    }
    return best;
}

TrashFolderChoice mountTrashFolder(const std::string& topFolder, ::uid_t uid) {
    TrashFolderChoice choice;
    if (auto trash = openMountTrash(topFolder, uid, choice.problem)) choice.folder = trash->path;
    return choice;
}

TrashSettings currentTrashSettings() { return {homeTrashFolder(homeFolder()), ::getuid(), std::nullopt}; }

TrashOutcome moveToTrash(const std::string& path) { return moveToTrash(path, currentTrashSettings()); }

TrashOutcome moveToTrash(const std::string& path, const TrashSettings& settings) {
    const auto fail = [&](const std::string& why) {
        return TrashOutcome{false, std::nullopt, quoted(path) + " could not be moved to the Trash: " + why, false};
    };

    // The item's location must be absolute and plain, so that its last
    // component is a name and nothing else.
    if (path.empty() || path.front() != '/') return fail("its location is not absolute");
    const auto clean = plainAbsolutePath(path);
    if (!clean) return fail("its location is not a plain path");
    if (clean->empty()) return fail("it is the root folder");
    const std::string name = clean->substr(clean->rfind('/') + 1);

    const auto resolvedParent = realPath(parentOf(*clean));
    if (!resolvedParent) return fail(reason(errno));
    UniqueFd parent(::open(resolvedParent->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) return fail(reason(errno));
    struct stat item {};
    if (::fstatat(parent.get(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) return fail(reason(errno));
    struct stat parentStatus {};
    if (::fstat(parent.get(), &parentStatus) != 0) return fail(reason(errno));
    if (parentStatus.st_dev != item.st_dev) return fail("it is the top folder of a mounted file system");
    const std::string resolvedItem = joined(*resolvedParent, name);

    std::string problem;
    std::string recorded;
    TrashRun run(settings);
    const auto trash = trashFor(resolvedItem, *resolvedParent, item.st_dev, *run.state_, recorded, problem);
    if (!trash) return fail(problem);
    const auto trashedAs = reserveAndMove(*trash, parent.get(), name, percentEncoded(recorded), problem);
    if (!trashedAs) return fail(problem);
    return TrashOutcome{true, joined(joined(trash->path, "files"), *trashedAs), {}, false};
}

}  // namespace skarbo::host
