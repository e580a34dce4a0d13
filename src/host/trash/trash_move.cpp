#include "host/trash/trash_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/trash/trash_info.h"

namespace skarbo::host {

namespace {

constexpr unsigned kMaxTries = 100000;

Error clause(ErrorCode code, int error, std::string text) { return Error{code, error, std::move(text)}; }

// The clause of a failed move as the sentence the user reads.
Error aboutItem(const std::string& path, Error error) {
    error.message = quoted(path) + " could not be moved to the Trash: " + error.message;
    return error;
}

std::size_t longestName(const OpenTrash& trash) {
    long nameMax = ::fpathconf(trash.info.get(), _PC_NAME_MAX);
    if (nameMax <= 0 || nameMax > NAME_MAX) nameMax = NAME_MAX;
    return static_cast<std::size_t>(nameMax);
}

std::string infoNameOf(const std::string& trashedName) { return trashedName + std::string(kTrashInfoSuffix); }

std::string infoPathOf(const OpenTrash& trash, const std::string& trashedName) {
    return appending(appending(trash.path, "info"), infoNameOf(trashedName));
}

bool isTaken(int folder, const std::string& name) {
    struct stat existing {};
    return ::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
}

// Step one: the information file, created under `trashedName` and on the
// disk before the item moves, so that a crash can never leave a trashed
// item nobody can restore. Its own fsync also makes its new name durable on
// the journaling file systems of this host (ext4, xfs and btrfs commit the
// name with the file), so the info folder is not flushed again for every
// item. Fails with EEXIST when the name is taken.
Result<void> reserveInfoFile(const OpenTrash& trash, const std::string& trashedName, std::string_view contents) {
    const std::string infoName = infoNameOf(trashedName);
    UniqueFd info(::openat(trash.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!info.valid()) {
        const int error = errno;
        return clause(ErrorCode::system, error,
                      "its information file could not be created in the Trash: " + systemReason(error));
    }
    int error = 0;
    if (const auto written = writeFull(info.get(), contents); !written)
        error = written.error().systemError;
    else if (::fsync(info.get()) != 0)
        error = errno;
    if (::close(info.release()) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlinkat(trash.info.get(), infoName.c_str(), 0);
        return clause(ErrorCode::system, error, "its information file could not be written in the Trash: " + systemReason(error));
    }
    return {};
}

// Step two: the item renamed into "files" under `trashedName`. Fails with
// EEXIST when an entry appeared there since the name was picked.
Result<void> renameIntoTrash(const OpenTrash& trash, int parent, const std::string& name, const std::string& trashedName) {
    // RENAME_NOREPLACE keeps an entry that appeared in files/ since the
    // check above; file systems without it get the plain rename.
    int moved = ::renameat2(parent, name.c_str(), trash.files.get(), trashedName.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
        moved = ::renameat(parent, name.c_str(), trash.files.get(), trashedName.c_str());
    if (moved != 0) {
        const int error = errno;
        if (error == EXDEV)
            return clause(ErrorCode::system, error,
                          "it is on a different file system from the Trash folder " + quoted(trash.path) +
                              ", and items are only ever moved, never copied");
        return clause(ErrorCode::system, error, systemReason(error));
    }
    ::fsync(trash.files.get());  // best effort, as for the information file
    return {};
}

// Step three, when the item did not move: its information file goes again.
void dropInfoFile(const OpenTrash& trash, const std::string& trashedName) {
    ::unlinkat(trash.info.get(), infoNameOf(trashedName).c_str(), 0);
}

// What a pinned move adds to the plain one.
struct MoveChecks {
    unsigned firstTry = 1;  // the try whose name the caller already knows
    // Called before a name other than the first try's is reserved.
    OnReservingInfoFile onReserving;
    // Called just before the rename; false means the item changed meanwhile.
    std::function<bool()> unchanged;
};

// Moves `name` in `parent` into the trash under the first free name, in the
// three steps above. Returns the name used; a failure's message is a clause.
Result<std::string> moveIntoTrash(const OpenTrash& trash, int parent, const std::string& name,
                                  const std::string& pathLine, const MoveChecks& checks = {}) {
    const std::size_t nameMax = longestName(trash);
    const std::string contents = trashInfoContents(pathLine);

    for (unsigned n = checks.firstTry; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(name, n, nameMax);
        struct stat existing {};
        if (::fstatat(trash.files.get(), candidate.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            const int error = errno;
            return clause(ErrorCode::system, error,
                          "the Trash folder " + quoted(appending(trash.path, "files")) +
                              " could not be read: " + systemReason(error));
        }

        if (n != checks.firstTry && checks.onReserving && !checks.onReserving(infoPathOf(trash, candidate)))
            return clause(ErrorCode::abandoned, 0, "its move was abandoned before anything was written to the Trash");
        if (auto reserved = reserveInfoFile(trash, candidate, contents); !reserved) {
            if (reserved.error().systemError == EEXIST) continue;
            return std::move(reserved).error();
        }
        if (checks.unchanged && !checks.unchanged()) {
            dropInfoFile(trash, candidate);
            return clause(ErrorCode::changed, 0, "it changed after it was examined");
        }
        auto renamed = renameIntoTrash(trash, parent, name, candidate);
        if (renamed) return candidate;
        dropInfoFile(trash, candidate);
        if (renamed.error().systemError == EEXIST) continue;
        return std::move(renamed).error();
    }
    return clause(ErrorCode::trashRefused, 0, "no free name is left for it in the Trash folder " + quoted(trash.path));
}

std::string trashedPath(const OpenTrash& trash, const std::string& trashedName) {
    return appending(appending(trash.path, "files"), trashedName);
}

bool sameObject(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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
    std::optional<Error> problem;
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
        s.problem = clause(ErrorCode::invalidLocation, 0, "its location is not a plain absolute path");
        return;
    }
    if (*clean == "") {
        s.problem = clause(ErrorCode::invalidLocation, 0, "it is the root folder");
        return;
    }
    s.parentPath = deletingLastComponent(*clean);
    s.name = lastComponent(*clean);

    // Anything that stops the walk or the look at the item means the path no
    // longer leads to what was scanned there.
    auto parent = openWithoutLinks(s.parentPath);
    struct stat item {};
    if (!parent || ::fstatat(parent->get(), s.name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = parent ? errno : parent.error().systemError;
        s.problem = clause(ErrorCode::changed, error, "it changed after it was examined");
        return;
    }
    s.parent = std::move(*parent);
    struct stat parentStatus {};
    if (::fstat(s.parent.get(), &parentStatus) != 0) {
        const int error = errno;
        s.problem = clause(ErrorCode::system, error, systemReason(error));
        return;
    }
    if (parentStatus.st_dev != item.st_dev) {
        s.problem = clause(ErrorCode::trashRefused, 0, "it is the top folder of a mounted file system");
        return;
    }

    auto choice = run.trashFor(*clean, s.parentPath, item.st_dev);
    if (!choice) {
        s.problem = std::move(choice).error();
        return;
    }
    s.trash = choice->trash;
    s.pathLine = percentEncoded(choice->recordedPath);

    // The first name free in both folders now; the move starts with it.
    const std::size_t nameMax = longestName(*s.trash);
    for (unsigned n = 1; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(s.name, n, nameMax);
        if (isTaken(s.trash->files.get(), candidate) || isTaken(s.trash->info.get(), infoNameOf(candidate))) continue;
        s.firstTry = n;
        infoPath_ = infoPathOf(*s.trash, candidate);
        return;
    }
    s.problem = clause(ErrorCode::trashRefused, 0, "no free name is left for it in the Trash folder " + quoted(s.trash->path));
}

PinnedTrashMove::~PinnedTrashMove() = default;
PinnedTrashMove::PinnedTrashMove(PinnedTrashMove&&) noexcept = default;
PinnedTrashMove& PinnedTrashMove::operator=(PinnedTrashMove&&) noexcept = default;

Result<std::string> PinnedTrashMove::move(const FileIdentity& expected, const OnReservingInfoFile& onReserving,
                                          const TrashMoveSeams& seams) {
    State& s = *state_;
    if (s.problem) return aboutItem(s.path, *s.problem);

    const auto isExpected = [&] {
        const auto now = linkStatusAt(s.parent.get(), s.name);
        return now && identityOf(*now) == expected;
    };
    if (!isExpected()) return aboutItem(s.path, clause(ErrorCode::changed, 0, "it changed after it was examined"));
    if (seams.refuse)
        if (auto message = seams.refuse()) return Error{ErrorCode::trashRefused, 0, *message};

    MoveChecks checks;
    checks.firstTry = s.firstTry;
    checks.onReserving = onReserving;
    checks.unchanged = [&] {
        if (seams.beforeRename) seams.beforeRename();
        // The path must still lead to the pinned folder: a folder swapped
        // for a link or another folder since would make the journal and
        // the Trash record a path that no longer names what moved.
        const auto again = openWithoutLinks(s.parentPath);
        struct stat pinned {};
        struct stat reached {};
        if (!again || ::fstat(again->get(), &reached) != 0 || ::fstat(s.parent.get(), &pinned) != 0 ||
            !sameObject(pinned, reached))
            return false;
        return isExpected();
    };
    auto trashedAs = moveIntoTrash(*s.trash, s.parent.get(), s.name, s.pathLine, checks);
    if (!trashedAs) return aboutItem(s.path, std::move(trashedAs).error());
    return trashedPath(*s.trash, *trashedAs);
}

Result<std::string> moveToTrash(const std::string& path) { return moveToTrash(path, currentTrashSettings()); }

Result<std::string> moveToTrash(const std::string& path, const TrashSettings& settings) {
    const auto fail = [&](ErrorCode code, int error, std::string why) {
        return aboutItem(path, clause(code, error, std::move(why)));
    };
    const auto failSystem = [&](int error) { return fail(ErrorCode::system, error, systemReason(error)); };

    // The item's location must be absolute and plain, so that its last
    // component is a name and nothing else.
    if (path.empty() || path.front() != '/') return fail(ErrorCode::invalidLocation, 0, "its location is not absolute");
    const auto clean = plainAbsolutePath(path);
    if (!clean) return fail(ErrorCode::invalidLocation, 0, "its location is not a plain path");
    if (clean->empty()) return fail(ErrorCode::invalidLocation, 0, "it is the root folder");
    const std::string name = lastComponent(*clean);

    const auto resolvedParent = canonicalPath(deletingLastComponent(*clean));
    if (!resolvedParent) return failSystem(resolvedParent.error().systemError);
    UniqueFd parent(::open(resolvedParent->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) return failSystem(errno);
    struct stat item {};
    if (::fstatat(parent.get(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) return failSystem(errno);
    struct stat parentStatus {};
    if (::fstat(parent.get(), &parentStatus) != 0) return failSystem(errno);
    if (parentStatus.st_dev != item.st_dev)
        return fail(ErrorCode::trashRefused, 0, "it is the top folder of a mounted file system");

    TrashRun run(settings);
    auto choice = run.trashFor(appending(*resolvedParent, name), *resolvedParent, item.st_dev);
    if (!choice) return aboutItem(path, std::move(choice).error());
    auto trashedAs = moveIntoTrash(*choice->trash, parent.get(), name, percentEncoded(choice->recordedPath));
    if (!trashedAs) return aboutItem(path, std::move(trashedAs).error());
    return trashedPath(*choice->trash, *trashedAs);
}

}  // namespace skarbo::host
