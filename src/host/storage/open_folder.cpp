#include "host/storage/open_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace skarbo::host {

namespace {

Error creationError(const std::string& path, int error) {
    return Error{ErrorCode::system, error, "Could not create the folder " + quoted(path) + ": " + systemReason(error)};
}

// The walk of createFolders; returns the last folder, opened with O_PATH.
Result<UniqueFd> walkCreating(const std::string& path, unsigned mode) {
    if (path.empty()) return creationError(path, ENOENT);

    // Walk down from the root (or the working folder) by descriptor, so each
    // step opens exactly the folder the previous step created or found.
    // O_PATH needs no read permission on folders we only pass through.
    UniqueFd current(::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) return creationError(path, errno);

    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;

        int next = ::openat(current.get(), component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(current.get(), component.c_str(), static_cast<mode_t>(mode)) == 0) {
                // mkdir honours the umask; the caller's mode is the one wanted.
                if (::fchmodat(current.get(), component.c_str(), static_cast<mode_t>(mode), 0) != 0)
                    return creationError(path, errno);
            } else if (errno != EEXIST) {  // EEXIST: someone else made it meanwhile
                return creationError(path, errno);
            }
            next = ::openat(current.get(), component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (next < 0) return creationError(path, errno);
        current.reset(next);
    }
    return current;
}

}  // namespace

Result<void> createFolders(const std::string& path, unsigned mode) {
    auto walked = walkCreating(path, mode);
    if (!walked) return std::move(walked).error();
    return {};
}

Result<OpenFolder> createAndOpenFolder(const std::string& path, unsigned mode) {
    auto walked = walkCreating(path, mode);
    if (!walked) return std::move(walked).error();
    // A readable descriptor: fsync of the folder needs one, O_PATH will not do.
    UniqueFd folder(::openat(walked->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        const int error = errno;
        return Error{ErrorCode::system, error, "Could not open the folder " + quoted(path) + ": " + systemReason(error)};
    }
    return OpenFolder(std::move(folder), path);
}

Result<OpenFolder> openExistingFolder(const std::string& path) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        const int error = errno;
        return Error{ErrorCode::system, error, "Could not open the folder " + quoted(path) + ": " + systemReason(error)};
    }
    return OpenFolder(std::move(folder), path);
}

}  // namespace skarbo::host
