/*
 * Parses mount table text into decoded paths, then uses such a list to bound a walk up the
 * folders. The walk first picks the deepest listed mount point over its start, then climbs until
 * it meets that point, another device or a failed stat. No state is kept between calls, so the
 * caller decides how fresh the list is.
 */
#include "host/trash/mount_points.h"

#include <sys/stat.h>

#include "host/fs/io.h"
#include "host/fs/paths.h"

namespace skarbo::host {

std::vector<std::string> mountPoints(std::string_view mountInfo) {
    std::vector<std::string> points;
    while (!mountInfo.empty()) {
        const auto end = mountInfo.find('\n');
        std::string_view line = mountInfo.substr(0, end);
        mountInfo = end == std::string_view::npos ? std::string_view() : mountInfo.substr(end + 1);

        // Fields: mount id, parent id, major:minor, root, mount point, ...
        for (int field = 0; field < 4 && !line.empty(); ++field) {
            const auto space = line.find(' ');
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        }
        // Split before decoding: an escaped space must not end the field. A line with too few
        // fields is empty here and gets skipped.
        const std::string_view escaped = line.substr(0, line.find(' '));
        if (escaped.empty() || escaped.front() != '/') continue;

        std::string point;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            const auto isOctal = [&](std::size_t at) { return escaped[at] >= '0' && escaped[at] <= '7'; };
            if (escaped[i] == '\\' && i + 3 < escaped.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
                // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without
                // three octal digits after it is copied as it stands.
                point += static_cast<char>((escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 + (escaped[i + 3] - '0'));
                i += 3;
            } else {
                point += escaped[i];
            }
        }
        points.push_back(std::move(point));
    }
    return points;
}

std::vector<std::string> currentMountPoints() {
    const auto text = readWholeFile("/proc/self/mountinfo");
    return text ? mountPoints(*text) : std::vector<std::string>{};
}

std::string innermostMountPoint(std::string_view path, const std::vector<std::string>& points) {
    std::string best = "/";
    for (const auto& point : points) {
        if ((point == path || isInside(path, point)) && point.size() >= best.size()) best = point;
    }
    return best;
}

std::string topFolderOf(const std::string& resolvedParent, ::dev_t device, const std::vector<std::string>& points) {
    const std::string limit = innermostMountPoint(resolvedParent, points);

    std::string current = resolvedParent;
    while (current != limit && current != "/") {
        const std::string up = deletingLastComponent(current);
        struct stat status {};
        // `current` moves up only after its parent passes, so a failed stat leaves the last folder
        // known to be on `device`.
        if (::stat(up.c_str(), &status) != 0 || status.st_dev != device) break;
        current = up;
    }
    return current;
}

}  // namespace skarbo::host
