/*
 * Folds paths to one comparable form and tests containment at slash boundaries, so "/a/bc" is not
 * inside "/a/b".
 */
#include "engine/path_comparison.h"

#include "host/text/text.h"

namespace skarbo {

std::string folded(std::string_view path) { return host::composed(host::lowercase(path)); }

bool isSameOrInside(std::string_view path, std::string_view root) {
    if (path == root) return true;
    return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

}  // namespace skarbo
