#include "host/trash.h"

#include "host/environment.h"
#include "host/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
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
    OpenTrash trash{homeTrash, {}, UniqueFd(), UniqueFd()};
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
            OpenTrash trash{joined(sharedPath, uidName), topFolder, UniqueFd(), UniqueFd()};
            if (openContents(trash, perUser, uid, sharedProblem)) return trash;
        }
    }

    const std::string ownName = ".Trash-" + uidName;
    UniqueFd own = openTrashFolder(top.get(), topFolder, ownName, FolderRole::own, uid, true, problem);
    if (!own.valid()) return std::nullopt;
    OpenTrash trash{joined(topFolder, ownName), topFolder, UniqueFd(), UniqueFd()};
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
std::string topFolderOf(const std::string& resolvedParent, ::dev_t device) {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string limit = innermostMountPoint(resolvedParent, mountPoints(text.str()));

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

// Moves `name` in `parent` into the trash under a free name: reserves the
// name with the information file, then renames the item; if the rename fails
// the information file goes again. Returns the name used, or sets `problem`.
std::optional<std::string> reserveAndMove(const OpenTrash& trash, int parent, const std::string& name,
                                          const std::string& pathLine, std::string& problem) {
    long nameMax = ::fpathconf(trash.info.get(), _PC_NAME_MAX);
    if (nameMax <= 0 || nameMax > NAME_MAX) nameMax = NAME_MAX;
    const std::string contents = "[Trash Info]\nPath=" + pathLine + "\nDeletionDate=" + deletionDate() + "\n";

    for (unsigned n = 1; n <= 100000; ++n) {
        const std::string candidate = trashedName(name, n, static_cast<std::size_t>(nameMax));
        struct stat existing {};
        if (::fstatat(trash.files.get(), candidate.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            problem = "the Trash folder " + quoted(joined(trash.path, "files")) + " could not be read: " + reason(errno);
            return std::nullopt;
        }

        const std::string infoName = candidate + std::string(kInfoSuffix);
        UniqueFd info(::openat(trash.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0600));
        if (!info.valid()) {
            if (errno == EEXIST) continue;
            problem = "its information file could not be created in the Trash: " + reason(errno);
            return std::nullopt;
        }
        // The information file must be on disk before the item moves, so that
        // a crash can never leave a trashed item nobody can restore.
        const int infoFd = info.release();
        int error = 0;
        if (!writeAll(infoFd, contents) || ::fsync(infoFd) != 0) error = errno;
        if (::close(infoFd) != 0 && error == 0) error = errno;
        if (error != 0) {
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            problem = "its information file could not be written in the Trash: " + reason(error);
            return std::nullopt;
        }
        ::fsync(trash.info.get());  // best effort: some file systems cannot sync a folder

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
        return TrashOutcome{false, std::nullopt, quoted(path) + " could not be moved to the Trash: " + why};
    };

    // The item's location must be absolute and plain, so that its last
    // component is a name and nothing else.
    if (path.empty() || path.front() != '/') return fail("its location is not absolute");
    std::string clean;
    for (std::size_t start = 1; start <= path.size();) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view component(path.data() + start, end - start);
        if (component == "." || component == "..") return fail("its location is not a plain path");
        if (!component.empty()) (clean += '/') += component;
        start = end + 1;
    }
    if (clean.empty()) return fail("it is the root folder");
    const std::string name = clean.substr(clean.rfind('/') + 1);

    const auto resolvedParent = realPath(parentOf(clean));
    if (!resolvedParent) return fail(reason(errno));
    UniqueFd parent(::open(resolvedParent->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) return fail(reason(errno));
    struct stat item {};
    if (::fstatat(parent.get(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) return fail(reason(errno));
    struct stat parentStatus {};
    if (::fstat(parent.get(), &parentStatus) != 0) return fail(reason(errno));
    if (parentStatus.st_dev != item.st_dev) return fail("it is the top folder of a mounted file system");
    const std::string resolvedItem = joined(*resolvedParent, name);

    // Without a home trash there is no telling which items belong in it.
    if (settings.homeTrash.size() < 2 || settings.homeTrash.front() != '/')
        return fail("the home Trash folder " + quoted(settings.homeTrash) + " is not an absolute location");
    std::string problem;
    std::optional<OpenTrash> trash;
    if (deviceOfNearest(settings.homeTrash) == item.st_dev)
        trash = openHomeTrash(settings.homeTrash, settings.uid, problem);
    else
        trash = openMountTrash(settings.topFolder ? *settings.topFolder : topFolderOf(*resolvedParent, item.st_dev),
                               settings.uid, problem);
    if (!trash) return fail(problem);

    // Compared without links on either side, as the rename will see them.
    const std::string trashFolder = realPath(trash->path).value_or(trash->path);
    if (resolvedItem == trashFolder) return fail("it is the Trash folder");
    if (isInside(resolvedItem, trashFolder)) return fail("it is already in the Trash");
    if (isInside(trashFolder, resolvedItem)) return fail("it contains the Trash folder " + quoted(trash->path));

    // The home trash records absolute paths; a trash at the top of a file
    // system records them relative to that top folder, so they stay right
    // wherever the file system is mounted next time.
    std::string recorded = resolvedItem;
    if (!trash->topFolder.empty() && isInside(resolvedItem, trash->topFolder))
        recorded = trash->topFolder == "/" ? resolvedItem.substr(1) : resolvedItem.substr(trash->topFolder.size() + 1);

    const auto trashedAs = reserveAndMove(*trash, parent.get(), name, percentEncoded(recorded), problem);
    if (!trashedAs) return fail(problem);
    return TrashOutcome{true, joined(joined(trash->path, "files"), *trashedAs), {}};
}

}  // namespace skarbo::host
