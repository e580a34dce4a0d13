#include "host/system/random.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <unistd.h>

namespace skarbo::host {

namespace {

// Fills [data, data + size) from a reader that behaves like read(2).
template <typename Read>
bool fillFrom(std::uint8_t* data, std::size_t size, Read read) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (fillFrom(bytes.data(), count, [](std::uint8_t* p, std::size_t n) { return ::getrandom(p, n, 0); }))
        return bytes;
    // Kernels without getrandom (or seccomp filters that deny it) still have the device.
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool ok = fillFrom(bytes.data(), count, [fd](std::uint8_t* p, std::size_t n) { return ::read(fd, p, n); });
        ::close(fd);
        if (ok) return bytes;
    }
    throw std::runtime_error("The system's random number source could not be read.");
}

}  // namespace skarbo::host
