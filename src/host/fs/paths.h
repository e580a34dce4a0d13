#pragma once
// Path text services. Every path in the program is an absolute POSIX path held
// as UTF-8 text: the Linux counterpart of a file URL's path.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/result.h"

namespace skarbo::host {

// Collapses repeated separators, removes "." components, applies ".."
// textually and drops a trailing "/". A relative input is returned with the
// same clean-up but stays relative; callers decide what a relative path means.
std::string standardize(std::string_view path);

// Replaces every symbolic link on the path by its target, one component at a
// time (lstat + readlink). Components that do not exist are kept as written.
// The result equals standardize(path) exactly when no component is a link.
std::string resolveSymlinks(std::string_view path);

// `path` with every symbolic link resolved and ".." applied by the system
// (realpath): what a rename or an open of it reaches. Every component must
// exist; the error carries the errno of realpath.
Result<std::string> canonicalPath(const std::string& path);

// The target of the symbolic link at `path`, as written in the link.
// Nothing when it is not a link or cannot be read.
std::optional<std::string> readLink(const std::string& path);

// "/a/b" -> {"/", "a", "b"}; the first component of an absolute path is "/".
std::vector<std::string> pathComponents(std::string_view path);
std::string lastComponent(std::string_view path);
// Extension of the last component without the dot, "" when there is none
// (a leading dot, as in ".profile", does not start an extension).
std::string pathExtension(std::string_view path);
std::string deletingPathExtension(std::string_view path);
std::string deletingLastComponent(std::string_view path);
// Whether the absolute path `path` lies below `folder` (not at it), by
// whole components: "/ab" is not inside "/a".
bool isInside(std::string_view path, std::string_view folder);

// `path` with its leading folder `from` (the whole path, or a prefix of whole
// components) written as `to` instead; unchanged when it does not start with
// `from`. Text only: nothing is examined.
std::string rebased(std::string_view path, std::string_view from, std::string_view to);

// folder + "/" + relative, without doubling the separator.
std::string appending(std::string_view folder, std::string_view relative);

// The absolute path `path` with "//" collapsed ("" for the root folder);
// nothing when it is relative or holds "." or "..", so that its last
// component is a name and nothing else.
std::optional<std::string> plainAbsolutePath(const std::string& path);

}  // namespace skarbo::host
