#include "host/fs/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/fs/paths.h"

namespace skarbo::host {

namespace {

Error listingError(const std::string& folder, int error) {
    return Error{ErrorCode::system, error, "Could not read the folder " + quoted(folder) + ": " + systemReason(error)};
}

// The message readWholeFile gives for the same file.
Error readError(const std::string& folder, const std::string& name, int error) {
    return Error{ErrorCode::system, error,
                 "Could not read the file " + quoted(appending(folder, name)) + ": " + systemReason(error)};
}

// The flags readWholeFile opens with: no final link, no wait for a FIFO's
// writer.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

bool isName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

Result<FolderFiles> FolderFiles::open(const std::string& folder) {
    FolderFiles files;
    files.folder_ = folder;
    files.descriptor_ = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!files.descriptor_.valid()) return listingError(folder, errno);
    // The listing reads through a descriptor of its own, which closedir
    // closes; the folder's stays open for the reads.
    const int listed = ::fcntl(files.descriptor_.get(), F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return listingError(folder, errno);
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        const int error = errno;
        ::close(listed);
        return listingError(folder, error);
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
        files.names_.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (error != 0) return listingError(folder, error);
    return files;
}

Result<std::string_view> FolderFiles::Reader::read(const std::string& name, std::size_t cap) {
    if (!isName(name)) return readError(files_.folder_, name, EINVAL);
    const UniqueFd file(::openat(files_.descriptor_.get(), name.c_str(), kReadFlags));
    if (!file.valid()) return readError(files_.folder_, name, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return readError(files_.folder_, name, errno);
    if (!S_ISREG(status.st_mode))
        return Error{ErrorCode::unexpectedKind, 0,
                     "Could not read the file " + quoted(appending(files_.folder_, name)) + ": It is not a regular file."};
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > cap)
        return readError(files_.folder_, name, EFBIG);

    // The size is only a hint: the file may change while it is read, so the
    // cap holds for what is actually read. One byte more than the size is
    // asked for, so that the read that finds the end is the second, not a
    // third after a full buffer.
    const auto grow = [this](std::size_t wanted, std::size_t kept) {
        if (wanted <= capacity_) return;
        auto larger = std::make_unique_for_overwrite<char[]>(wanted);
        if (kept > 0) std::memcpy(larger.get(), buffer_.get(), kept);
        buffer_ = std::move(larger);
        capacity_ = wanted;
    };
    grow(static_cast<std::size_t>(status.st_size) + 1, 0);
    std::size_t filled = 0;
    for (;;) {
        const std::size_t room = std::min(capacity_, cap + 1);
        if (filled == room) {
            if (room > cap) return readError(files_.folder_, name, EFBIG);
            grow(std::min(cap + 1, capacity_ * 2), filled);
            continue;
        }
        const auto n = readFull(file.get(), buffer_.get() + filled, room - filled);
        if (!n) return readError(files_.folder_, name, n.error().systemError);
        filled += *n;
        if (filled < room) break;  // the end of the file
    }
    return std::string_view(buffer_.get(), filled);
}

}  // namespace skarbo::host
