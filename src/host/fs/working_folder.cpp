/*
 * Joins a relative path to the current folder as text, resolving no symbolic links.
 */
#include "host/fs/working_folder.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "host/fs/paths.h"

namespace skarbo::host {

std::string absolutePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return standardize(path);
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE, a buffer too small, is retried; any other failure returns the path still
        // relative.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return standardize(path);
        buffer.resize(buffer.size() * 2);
    }
    return standardize(appending(buffer.data(), path));
}

}  // namespace skarbo::host
