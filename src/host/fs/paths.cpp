#include "host/fs/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <optional>

namespace skarbo::host {

namespace {

// Linux gives up after 40 links in one lookup (MAXSYMLINKS); a path that needs
// more is a loop or hostile, and we stop resolving instead of walking forever.
constexpr int kMaxLinks = 40;

// Splits on "/" and drops empty pieces, so repeated separators vanish.
std::vector<std::string_view> splitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t stop = slash == std::string_view::npos ? path.size() : slash;
        if (stop > start) parts.push_back(path.substr(start, stop - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The components of a path under construction, applying "." and ".." as
// they come. For an absolute path ".." never climbs above "/"; for a relative
// one a leading ".." has nothing to cancel and is kept.
class ComponentStack {
public:
    explicit ComponentStack(bool absolute) : absolute_(absolute) {}

    bool absolute() const { return absolute_; }

    void push(std::string_view part) {
        if (part == ".") return;
        if (part == "..") {
            if (!parts_.empty() && parts_.back() != "..")
                parts_.pop_back();
            else if (!absolute_)
                parts_.emplace_back("..");
            return;
        }
        parts_.emplace_back(part);
    }

    void resetToRoot() {
        parts_.clear();
        absolute_ = true;
    }

    std::string text() const {
        std::string out;
        if (absolute_) out = "/";
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (i > 0) out += '/';
            out += parts_[i];
        }
        if (out.empty()) out = ".";
        return out;
    }

    // The path with one more component, as it would be after push(part) of a
    // plain name.
    std::string textWith(std::string_view part) const {
        std::string out = text();
        if (out == ".") out.clear();
        if (!out.empty() && out.back() != '/') out += '/';
        out += part;
        return out;
    }

    void pushResolved(std::string_view part) { parts_.emplace_back(part); }

private:
    bool absolute_;
    std::vector<std::string> parts_;
};

std::string_view trimTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

Result<std::string> canonicalPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        const int error = errno;
        return Error{ErrorCode::system, error, quoted(path) + " could not be resolved: " + systemReason(error)};
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::optional<std::string> readLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        // Possibly truncated: grow and try again (a target is at most PATH_MAX).
        if (target.size() > PATH_MAX) return std::nullopt;
        target.resize(target.size() * 2);
    }
}

std::string standardize(std::string_view path) {
    if (path.empty()) return {};
    ComponentStack stack(path.front() == '/');
    for (std::string_view part : splitComponents(path)) stack.push(part);
    return stack.text();
}

std::string resolveSymlinks(std::string_view path) {
    if (path.empty()) return {};
    ComponentStack resolved(path.front() == '/');

    // Components still to visit, the next one last. A link's target is
    // spliced in front of what remains, so ".." after a link climbs from the
    // link's target, as the kernel's own lookup does.
    std::vector<std::string> pending;
    for (std::string_view part : splitComponents(path)) pending.emplace_back(part);
    std::reverse(pending.begin(), pending.end());

    int linksFollowed = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == "." || part == "..") {
            resolved.push(part);
            continue;
        }
        const std::string candidate = resolved.textWith(part);
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || linksFollowed >= kMaxLinks) {
            // Not there, not a link, or too many links already: keep the name
            // as written. Past the limit the rest is applied textually.
            resolved.pushResolved(part);
            continue;
        }
        const std::optional<std::string> target = readLink(candidate);
        if (!target || target->empty()) {
            resolved.pushResolved(part);
            continue;
        }
        ++linksFollowed;
        if (target->front() == '/') resolved.resetToRoot();
        const std::vector<std::string_view> targetParts = splitComponents(*target);
        for (auto it = targetParts.rbegin(); it != targetParts.rend(); ++it) pending.emplace_back(*it);
    }
    return resolved.text();
}

std::vector<std::string> pathComponents(std::string_view path) {
    std::vector<std::string> out;
    if (!path.empty() && path.front() == '/') out.emplace_back("/");
    for (std::string_view part : splitComponents(path)) out.emplace_back(part);
    return out;
}

std::string lastComponent(std::string_view path) {
    path = trimTrailingSlashes(path);
    if (path == "/") return "/";
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string pathExtension(std::string_view path) {
    const std::string name = lastComponent(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
    return name.substr(dot + 1);
}

std::string deletingPathExtension(std::string_view path) {
    const std::string_view trimmed = trimTrailingSlashes(path);
    const std::string extension = pathExtension(trimmed);
    if (extension.empty()) return std::string(trimmed);
    return std::string(trimmed.substr(0, trimmed.size() - extension.size() - 1));
}

std::string deletingLastComponent(std::string_view path) {
    path = trimTrailingSlashes(path);
    if (path.empty() || path == "/") return std::string(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::string_view parent = trimTrailingSlashes(path.substr(0, slash + 1));
    return std::string(parent);
}

std::string rebased(std::string_view path, std::string_view from, std::string_view to) {
    if (from.empty() || (path != from && !isInside(path, from))) return std::string(path);
    return std::string(to) + std::string(path.substr(from.size()));
}

bool isInside(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.size() > 1 && path.front() == '/';
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

std::string appending(std::string_view folder, std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    if (folder.empty()) return std::string(relative);
    folder = trimTrailingSlashes(folder);
    if (relative.empty()) return std::string(folder);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += relative;
    return out;
}

std::optional<std::string> plainAbsolutePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::string clean;
    for (std::size_t start = 1; start <= path.size();) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view component(path.data() + start, end - start);
        if (component == "." || component == "..") return std::nullopt;
        if (!component.empty()) (clean += '/') += component;
        start = end + 1;
    }
    return clean;
}

}  // namespace skarbo::host
