#include "host/trash/trash_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <set>
#include <utility>
#include <vector>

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
Result<void> reserveInfoFile(const OpenTrash& trash, const std::string& trashedName, std::string_view contents,
                             bool flush = true) {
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
    else if (flush && ::fsync(info.get()) != 0)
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
Result<void> renameIntoTrash(const OpenTrash& trash, int parent, const std::string& name, const std::string& trashedName,
                             bool flush = true) {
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
    if (flush) ::fsync(trash.files.get());  // best effort, as for the information file
    return {};
}

// Step three, when the item did not move: its information file goes again.
void dropInfoFile(const OpenTrash& trash, const std::string& trashedName) {
    ::unlinkat(trash.info.get(), infoNameOf(trashedName).c_str(), 0);
}

// What a pinned move adds to the plain one.
struct MoveChecks {
    unsigned firstTry = 1;  // the first try
    // The try whose name the caller already knows (0: none), for which
    // onReserving is not called.
    unsigned knownTry = 1;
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

        if (n != checks.knownTry && checks.onReserving && !checks.onReserving(infoPathOf(trash, candidate)))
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
    std::size_t nameMax = 0;               // the longest name its trash takes
    std::string candidate;                 // the name of the first try
    std::optional<std::string> infoPath;   // its information file
    // Set when the move cannot take place.
    std::optional<Error> problem;
};

namespace {

using State = PinnedTrashMove::State;

// What a batch shares among its items while they are pinned.
struct PinHelpers {
    // Whether another item of the batch picked that name in that trash.
    std::function<bool(const OpenTrash&, const std::string&)> claimed;
    // The folder at the path, opened without following a link: one walk
    // serves the items of a batch that share their folder.
    std::function<Result<UniqueFd>(const std::string&)> openParent;
    // The longest name the trash's file system takes.
    std::function<std::size_t(const OpenTrash&)> nameMax;
};

// Pins the item at `path` and picks the first name free in both folders of
// its trash that `helpers.claimed` does not refuse.
void prepareMove(State& s, const std::string& path, TrashRun& run, const PinHelpers& helpers = {}) {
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
    auto parent = helpers.openParent ? helpers.openParent(s.parentPath) : openWithoutLinks(s.parentPath);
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
    s.nameMax = helpers.nameMax ? helpers.nameMax(*s.trash) : longestName(*s.trash);
    for (unsigned n = 1; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(s.name, n, s.nameMax);
        if (isTaken(s.trash->files.get(), candidate) || isTaken(s.trash->info.get(), infoNameOf(candidate)) ||
            (helpers.claimed && helpers.claimed(*s.trash, candidate)))
            continue;
        s.firstTry = n;
        s.candidate = candidate;
        s.infoPath = infoPathOf(*s.trash, candidate);
        return;
    }
    s.problem = clause(ErrorCode::trashRefused, 0, "no free name is left for it in the Trash folder " + quoted(s.trash->path));
}

// Whether the entry in the pinned parent is still `expected`.
bool isExpected(const State& s, const FileIdentity& expected) {
    const auto now = linkStatusAt(s.parent.get(), s.name);
    return now && identityOf(*now) == expected;
}

// The re-check just before a rename: the path must still lead to the
// pinned folder (a folder swapped for a link or another folder since would
// make the journal and the Trash record a path that no longer names what
// moved), and the item must still be `expected`.
bool stillExpected(const State& s, const FileIdentity& expected, const TrashMoveSeams& seams) {
    if (seams.beforeRename) seams.beforeRename();
    const auto again = openWithoutLinks(s.parentPath);
    struct stat pinned {};
    struct stat reached {};
    if (!again || ::fstat(again->get(), &reached) != 0 || ::fstat(s.parent.get(), &pinned) != 0 ||
        !sameObject(pinned, reached))
        return false;
    return isExpected(s, expected);
}

}  // namespace

PinnedTrashMove::PinnedTrashMove(const std::string& path, const TrashSettings& settings)
    : state_(std::make_unique<State>()) {
    TrashRun run(settings);
    prepareMove(*state_, path, run);
    infoPath_ = state_->infoPath;
}

PinnedTrashMove::PinnedTrashMove(const std::string& path, TrashRun& run) : state_(std::make_unique<State>()) {
    prepareMove(*state_, path, run);
    infoPath_ = state_->infoPath;
}

PinnedTrashMove::~PinnedTrashMove() = default;
PinnedTrashMove::PinnedTrashMove(PinnedTrashMove&&) noexcept = default;
PinnedTrashMove& PinnedTrashMove::operator=(PinnedTrashMove&&) noexcept = default;

Result<std::string> PinnedTrashMove::move(const FileIdentity& expected, const OnReservingInfoFile& onReserving,
                                          const TrashMoveSeams& seams) {
    State& s = *state_;
    if (s.problem) return aboutItem(s.path, *s.problem);

    if (!isExpected(s, expected)) return aboutItem(s.path, clause(ErrorCode::changed, 0, "it changed after it was examined"));
    if (seams.refuse)
        if (auto message = seams.refuse()) return Error{ErrorCode::trashRefused, 0, *message};

    MoveChecks checks;
    checks.firstTry = s.firstTry;
    checks.knownTry = s.firstTry;
    checks.onReserving = onReserving;
    checks.unchanged = [&] { return stillExpected(s, expected, seams); };
    auto trashedAs = moveIntoTrash(*s.trash, s.parent.get(), s.name, s.pathLine, checks);
    if (!trashedAs) return aboutItem(s.path, std::move(trashedAs).error());
    return trashedPath(*s.trash, *trashedAs);
}

namespace {

// The deletion date an information file's contents give.
std::string deletionDateIn(std::string_view contents) {
    constexpr std::string_view key = "\nDeletionDate=";
    const auto start = contents.find(key);
    if (start == std::string_view::npos) return {};
    const auto from = start + key.size();
    return std::string(contents.substr(from, contents.find('\n', from) - from));
}

}  // namespace

struct TrashMoveBatch::Batch {
    struct Item {
        State state;
        FileIdentity expected;
        std::string contents;  // of its information file, once reserved
        bool reserved = false;
        std::optional<Error> flushFailure;  // its file was reserved, and not flushed
    };
    TrashRun* run = nullptr;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::shared_ptr<const OpenTrash>> renamedInto;
    // The names the batch's items picked, in each trash.
    std::set<std::pair<const OpenTrash*, std::string>> names;
    // The folders its items were pinned in, by path, each walked once.
    std::map<std::string, UniqueFd> parents;
    std::map<const OpenTrash*, std::size_t> nameMax;

    bool claimed(const OpenTrash& trash, const std::string& name) const { return names.contains({&trash, name}); }
    void claim(const State& state) {
        if (state.trash && !state.problem) names.insert({state.trash.get(), state.candidate});
    }
    void dropReserved(Item& item) {
        if (!item.reserved) return;
        dropInfoFile(*item.state.trash, item.state.candidate);
        item.reserved = false;
    }
};

TrashMoveBatch::TrashMoveBatch(TrashRun& run) : batch_(std::make_unique<Batch>()) { batch_->run = &run; }

TrashMoveBatch::~TrashMoveBatch() {
    // A batch given up between its steps leaves no information file of an
    // item that did not move.
    for (auto& item : batch_->items) batch_->dropReserved(*item);
}

std::size_t TrashMoveBatch::add(const std::string& path) {
    auto item = std::make_unique<Batch::Item>();
    PinHelpers helpers;
    helpers.claimed = [this](const OpenTrash& trash, const std::string& name) { return batch_->claimed(trash, name); };
    helpers.openParent = [this](const std::string& folder) -> Result<UniqueFd> {
        auto& pinned = batch_->parents[folder];
        if (!pinned.valid()) {
            auto opened = openWithoutLinks(folder);
            if (!opened) {
                batch_->parents.erase(folder);
                return opened;
            }
            pinned = std::move(*opened);
        }
        UniqueFd copy(::fcntl(pinned.get(), F_DUPFD_CLOEXEC, 0));
        if (!copy.valid()) return Error{ErrorCode::system, errno, systemReason(errno)};
        return copy;
    };
    helpers.nameMax = [this](const OpenTrash& trash) {
        auto [at, added] = batch_->nameMax.try_emplace(&trash, 0);
        if (added) at->second = longestName(trash);
        return at->second;
    };
    prepareMove(item->state, path, *batch_->run, helpers);
    batch_->claim(item->state);
    batch_->items.push_back(std::move(item));
    return batch_->items.size() - 1;
}

std::size_t TrashMoveBatch::size() const { return batch_->items.size(); }

const std::optional<std::string>& TrashMoveBatch::infoPath(std::size_t index) const {
    return batch_->items.at(index)->state.infoPath;
}

Result<void> TrashMoveBatch::reserve(std::size_t index, const FileIdentity& expected,
                                     const OnReservingInfoFile& onReserving, const TrashMoveSeams& seams) {
    Batch::Item& item = *batch_->items.at(index);
    State& s = item.state;
    if (s.problem) return aboutItem(s.path, *s.problem);
    if (!isExpected(s, expected)) return aboutItem(s.path, clause(ErrorCode::changed, 0, "it changed after it was examined"));
    if (seams.refuse)
        if (auto message = seams.refuse()) return Error{ErrorCode::trashRefused, 0, *message};
    item.expected = expected;
    item.contents = trashInfoContents(s.pathLine);

    // The name picked may have been taken since: the next free one, noted
    // by the caller before its file is written.
    for (unsigned n = s.firstTry; n <= kMaxTries; ++n) {
        const std::string candidate = trashedName(s.name, n, s.nameMax);
        if (n != s.firstTry) {
            if (isTaken(s.trash->files.get(), candidate) || batch_->claimed(*s.trash, candidate)) continue;
            if (onReserving && !onReserving(infoPathOf(*s.trash, candidate)))
                return aboutItem(s.path, clause(ErrorCode::abandoned, 0,
                                                "its move was abandoned before anything was written to the Trash"));
            s.firstTry = n;
            s.candidate = candidate;
            s.infoPath = infoPathOf(*s.trash, candidate);
            batch_->claim(s);
        }
        auto reserved = reserveInfoFile(*s.trash, candidate, item.contents, /*flush=*/false);
        if (reserved) {
            item.reserved = true;
            return {};
        }
        if (reserved.error().systemError != EEXIST) return aboutItem(s.path, std::move(reserved).error());
    }
    return aboutItem(s.path, clause(ErrorCode::trashRefused, 0,
                                    "no free name is left for it in the Trash folder " + quoted(s.trash->path)));
}

void TrashMoveBatch::flushReserved() {
    std::vector<const OpenTrash*> flushed;
    int error = 0;
    for (const auto& item : batch_->items) {
        if (!item->reserved || error != 0) continue;
        const OpenTrash* trash = item->state.trash.get();
        if (std::find(flushed.begin(), flushed.end(), trash) != flushed.end()) continue;
        flushed.push_back(trash);
        // One trash is one file system: the home trash, or that of the
        // file system it is the top folder of.
        if (::syncfs(trash->info.get()) != 0) error = errno;
    }
    if (error == 0) return;
    const Error failure =
        clause(ErrorCode::system, error, "its information file could not be written in the Trash: " + systemReason(error));
    for (auto& item : batch_->items) {
        if (!item->reserved) continue;
        batch_->dropReserved(*item);
        item->flushFailure = failure;
    }
}

Result<MovedToTrash> TrashMoveBatch::rename(std::size_t index, const OnReservingInfoFile& onReserving,
                                             const TrashMoveSeams& seams) {
    Batch::Item& item = *batch_->items.at(index);
    State& s = item.state;
    if (s.problem) return aboutItem(s.path, *s.problem);
    if (item.flushFailure) return aboutItem(s.path, *item.flushFailure);
    if (!item.reserved) return aboutItem(s.path, clause(ErrorCode::system, EINVAL, systemReason(EINVAL)));
    const auto moved = [&](const std::string& name, const std::string& contents) -> Result<MovedToTrash> {
        if (std::find(batch_->renamedInto.begin(), batch_->renamedInto.end(), s.trash) == batch_->renamedInto.end())
            batch_->renamedInto.push_back(s.trash);
        MovedToTrash result{trashedPath(*s.trash, name), deletionDateIn(contents), std::nullopt};
        if (auto status = linkStatusAt(s.trash->files.get(), name)) result.status = *status;
        return result;
    };

    if (!stillExpected(s, item.expected, seams)) {
        batch_->dropReserved(item);
        return aboutItem(s.path, clause(ErrorCode::changed, 0, "it changed after it was examined"));
    }
    auto renamed = renameIntoTrash(*s.trash, s.parent.get(), s.name, s.candidate, /*flush=*/false);
    item.reserved = false;
    if (renamed) return moved(s.candidate, item.contents);
    dropInfoFile(*s.trash, s.candidate);
    if (renamed.error().systemError != EEXIST) return aboutItem(s.path, std::move(renamed).error());

    // An entry of that name appeared in files/ since the name was picked:
    // the rest of this item's tries go as a single move's do, each flushed
    // on its own.
    MoveChecks checks;
    checks.firstTry = s.firstTry + 1;
    checks.knownTry = 0;
    checks.onReserving = onReserving;
    checks.unchanged = [&] { return stillExpected(s, item.expected, seams); };
    auto trashedAs = moveIntoTrash(*s.trash, s.parent.get(), s.name, s.pathLine, checks);
    if (!trashedAs) return aboutItem(s.path, std::move(trashedAs).error());
    const std::string infoPath = infoPathOf(*s.trash, *trashedAs);
    const auto info = readTrashInfo(infoPath);
    return moved(*trashedAs, info ? "\nDeletionDate=" + info->deletionDate + "\n" : std::string());
}

void TrashMoveBatch::flushRenames() {
    for (const auto& trash : batch_->renamedInto) ::fsync(trash->files.get());
    batch_->renamedInto.clear();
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
