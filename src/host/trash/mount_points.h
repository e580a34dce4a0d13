#pragma once
// Where file systems are mounted, for finding the top folder of an item's
// file system and so its Trash.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace skarbo::host {

// The mount points listed in the text of /proc/self/mountinfo, in order, with
// the kernel's octal escapes ("\040" for a space, ...) decoded.
std::vector<std::string> mountPoints(std::string_view mountInfo);

// The mount points of this process's mount table; none when it cannot be read.
std::vector<std::string> currentMountPoints();

// The longest of `points` that is `path` or one of its ancestors ("/" when
// none is); later entries win a tie, as a later mount hides an earlier one.
std::string innermostMountPoint(std::string_view path, const std::vector<std::string>& points);

// The top folder of the file system holding the folder `resolvedParent`
// (which has no links on its path), on `device`: walking up while the device
// stays the same, but never above the mount point `points` give. The walk
// finds the root of a file system that shows no mount of its own (a btrfs
// subvolume); the mount table finds the edge of a bind mount, across which
// nothing can be renamed although the device is the same.
std::string topFolderOf(const std::string& resolvedParent, ::dev_t device, const std::vector<std::string>& points);

}  // namespace skarbo::host
