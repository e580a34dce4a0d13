#include "host/fs/random_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace skarbo::host {

std::optional<RandomFile> RandomFile::open(const std::string& path) {
    // O_NONBLOCK: a FIFO in place of the file must not block the open; it is
    // refused below as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RandomFile(fd, static_cast<std::uint64_t>(st.st_size));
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
    auto* cursor = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, cursor + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;  // the file shrank since it was opened
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace skarbo::host
