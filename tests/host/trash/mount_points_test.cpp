/*
 * Checks the reading of mount points from mountinfo text and the choice of the one that holds a
 * path. Both functions get their input as arguments, so no real mount table is touched.
 */
#include "host/trash/mount_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skarbo::host;

namespace {

TEST(MountPointsTest, ReadsAndDecodesTheMountPointField) {
    // The kernel writes special characters as octal escapes: \040 is a space and \134 a backslash.
    // The malformed last line must add no entry, while the second /dev/shm stays in the result, in
    // input order.
    const std::string mountInfo =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
        "40 27 8:17 / /media/al/My\\040Disk rw,nosuid - vfat /dev/sdb1 rw\n"
        "41 27 8:18 /sub /mnt/back\\134slash rw - ext4 /dev/sdb2 rw\n"
        "30 25 0:27 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
        "garbage\n";
    EXPECT_EQ(mountPoints(mountInfo),
              (std::vector<std::string>{"/", "/dev/shm", "/media/al/My Disk", "/mnt/back\\slash", "/dev/shm"}));
}

TEST(MountPointsTest, TheInnermostMountPointAtOrAboveAPathIsChosen) {
    const std::vector<std::string> points = {"/", "/mnt/a", "/mnt/a/b", "/media/al/My Disk"};
    struct Case {
        std::string path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/mnt/a/x/y", "/mnt/a"},
        {"/mnt/a", "/mnt/a"},
        {"/mnt/a/b/c", "/mnt/a/b"},
        {"/mnt/ab/c", "/"},  // a shared prefix of letters is not an ancestor
        {"/media/al/My Disk/Photos", "/media/al/My Disk"},
        {"/home/al", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(innermostMountPoint(c.path, points), c.expected) << c.path;
    // With no mount points at all the answer falls back to the root.
    EXPECT_EQ(innermostMountPoint("/home", {}), "/");
}

}  // namespace
