#include "host/bundle/bundle_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/fs/unique_fd.h"

namespace skarbo::host {

std::optional<std::vector<std::uint8_t>> readBundleResource(const std::string& bundlePath, const std::string& name,
                                                            std::size_t maxBytes) {
    // A name with a slash would walk through folders (and links) that the
    // no-follow flag on the last step does not cover.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    const UniqueFd bundle(::open(bundlePath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!bundle.valid()) return std::nullopt;
    const UniqueFd contents(::openat(bundle.get(), "Contents", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!contents.valid()) return std::nullopt;
    const UniqueFd resources(
        ::openat(contents.get(), "Resources", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!resources.valid()) return std::nullopt;
    // O_NONBLOCK keeps a FIFO under that name from blocking the open; it is
    // then refused as not a regular file.
    const UniqueFd file(::openat(resources.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return std::nullopt;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) return bytes;
        // The file may have grown since fstat.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

}  // namespace skarbo::host
