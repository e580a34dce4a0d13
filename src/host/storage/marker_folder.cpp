/*
 * Keeps a set of keys as empty files in one folder, so that a key's presence is just a name in
 * that folder. Creating, removing and testing a marker go through the descriptor held in folder_,
 * while listing goes by the path. Additions are flushed and removals are not, so after a crash a
 * removed key may show up again.
 */
#include "host/storage/marker_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/fs/listing.h"

namespace skarbo::host {

namespace {

// Keys and folder names go straight into the *at calls, where a slash or ".." would lead out of
// the folder.
bool isSingleComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

Result<MarkerFolder> MarkerFolder::openOrCreate(const OpenFolder& parent, const std::string& name) {
    const std::string path = parent.path() + "/" + name;
    const auto fail = [&](int error) {
        return Error{ErrorCode::system, error, "Could not create the folder " + quoted(path) + ": " + systemReason(error)};
    };
    if (!isSingleComponent(name)) return fail(EINVAL);
    // O_NOFOLLOW with O_DIRECTORY refuses a link or a plain file under this name; only a missing
    // name leads to creation, other errors are reported below.
    UniqueFd folder(::openat(parent.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() && errno == ENOENT) {
        // EEXIST means someone else created the name since the open above, which is as good as
        // creating it here.
        if (::mkdirat(parent.descriptor(), name.c_str(), 0700) != 0 && errno != EEXIST) return fail(errno);
        // mkdir honours the umask; the folder is private whatever it is.
        if (::fchmodat(parent.descriptor(), name.c_str(), 0700, AT_SYMLINK_NOFOLLOW) != 0 && errno != ENOTSUP)
            return fail(errno);
        // A marker in a folder whose own name is lost in a crash is lost too.
        if (::fsync(parent.descriptor()) != 0) return fail(errno);
        folder.reset(::openat(parent.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!folder.valid()) return fail(errno);
    return MarkerFolder(OpenFolder(std::move(folder), path));
}

Result<MarkerFolder> MarkerFolder::openExisting(const std::string& parent, const std::string& name) {
    auto folder = openExistingFolder(parent + "/" + name);
    if (!folder) return std::move(folder).error();
    return MarkerFolder(std::move(*folder));
}

Result<void> MarkerFolder::mark(const std::vector<std::string>& keys) {
    bool created = false;
    for (const std::string& key : keys) {
        const std::string path = folder_.path() + "/" + key;
        if (!isSingleComponent(key))
            return Error{ErrorCode::system, EINVAL, "Could not save the file " + quoted(path) + ": " + systemReason(EINVAL)};
        const int file = ::openat(folder_.descriptor(), key.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) {
            // O_EXCL reports a marker that is already there as EEXIST; it needs no work and does
            // not set `created`.
            if (errno == EEXIST) continue;
            // Kept at once, because building the message may change errno.
            const int error = errno;
            return Error{ErrorCode::system, error, "Could not save the file " + quoted(path) + ": " + systemReason(error)};
        }
        ::close(file);
        created = true;
    }
    // The markers are empty, so flushing the folder that holds their names is enough, once for the
    // whole batch.
    if (created && ::fsync(folder_.descriptor()) != 0) {
        const int error = errno;
        return Error{ErrorCode::system, error,
                     "Could not save the file " + quoted(folder_.path()) + ": " + systemReason(error)};
    }
    return {};
}

void MarkerFolder::unmark(const std::string& key) {
    if (isSingleComponent(key)) ::unlinkat(folder_.descriptor(), key.c_str(), 0);
}

bool MarkerFolder::has(const std::string& key) const {
    struct stat status {};
    // A link counts by its own name, wherever it points. Any failure of the call reads as "not
    // there", not only a missing name.
    return isSingleComponent(key) && ::fstatat(folder_.descriptor(), key.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

Result<std::vector<std::string>> MarkerFolder::keys() const { return listNames(folder_.path()); }

}  // namespace skarbo::host
