/*
 * Fills a buffer with random bytes from getrandom, or else from /dev/urandom, and throws when
 * neither gives all of them, so a caller never receives a partly filled buffer.
 */
#include "host/system/random.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <unistd.h>

#include "host/fs/io.h"

namespace skarbo::host {

namespace {

bool fillFromKernel(std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = retryingInterrupted([&] { return ::getrandom(data + done, size - done, 0); });
        // A call may give fewer bytes than asked, so the loop goes on from `done`; zero counts as
        // failure, or it might never end.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (fillFromKernel(bytes.data(), count)) return bytes;
    // Kernels without getrandom (or seccomp filters that deny it) still have the device.
    const UniqueFd device(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
    if (device.valid()) {
        // Starts again at the first byte, whatever getrandom had already filled.
        const auto read = readFull(device.get(), bytes.data(), count);
        if (read && *read == count) return bytes;
    }
    throw std::runtime_error("The system's random number source could not be read.");
}

}  // namespace skarbo::host
