#include "host/bundle/bundle_resource.h"

#include <fcntl.h>
#include <unistd.h>


#include "host/fs/io.h"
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
    // Opened without blocking on a FIFO under that name; it is then refused
    // as not a regular file.
    const auto bytes = readWholeFileAt(resources.get(), name, bundlePath + "/Contents/Resources/" + name, maxBytes);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace skarbo::host
