#include "host/fs/random_file.h"

#include "host/fs/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace skarbo::host {

Result<RandomFile> RandomFile::open(const std::string& path) {
    const auto fail = [&](int error) {
        return Error{ErrorCode::system, error, "Could not read the file " + quoted(path) + ": " + systemReason(error)};
    };
    // O_NONBLOCK: a FIFO in place of the file must not block the open; it is
    // refused below as not a regular file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return fail(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode) || st.st_size < 0)
        return Error{ErrorCode::unexpectedKind, 0, "Could not read the file " + quoted(path) + ": It is not a regular file."};
    return RandomFile(fd.release(), static_cast<std::uint64_t>(st.st_size));
}

RandomFile::RandomFile(RandomFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

RandomFile& RandomFile::operator=(RandomFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RandomFile::~RandomFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RandomFile::readAt(std::uint64_t offset, void* out, std::size_t length) const {
    if (fd_ < 0) return false;
    // Checked as a subtraction so offset + length can never wrap.
    if (offset > size_ || length > size_ - offset) return false;
    // A short read: the file shrank since it was opened.
    const auto read = readFullAt(fd_, out, length, offset);
    return read && *read == length;
}

}  // namespace skarbo::host
