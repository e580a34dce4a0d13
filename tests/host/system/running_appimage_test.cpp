/*
 * Checks isAppImageRunning against process folders built from temporary files and symlinks, so the
 * answer does not depend on what the machine runs. Each row gets a fresh folder, so no entry
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "host/system/running_appimage.h"
#include "support/fixtures.h"

namespace skarbo::host {
namespace {

using testing::TempDir;

// A process folder whose processes' "exe" links lead to the given files,
// as the kernel's do.
void addProcess(const TempDir& proc, int pid, const std::string& executable) {
    testing::makeSymlink(executable, proc / (std::to_string(pid) + "/exe"));
}

TEST(RunningAppImage, RunningWhileAProcesssExecutableIsThatVeryFile) {
    TempDir dir;
    const std::string image = dir / "Tool.AppImage";
    testing::writeFile(image, "runtime and image");
    testing::writeFile(dir / "Copy.AppImage", "runtime and image");
    // The copy above has equal bytes but its own inode, while this link shares the image's inode
    // under another name, so the rows tell file identity from equal content or path.
    ASSERT_EQ(::link(image.c_str(), (dir / "Hard link.AppImage").c_str()), 0);
    testing::writeFile(dir / "mount/usr/bin/tool", "the application inside");

    const struct {
        const char* what;
        std::string executable;
        bool running;
    } cases[] = {
        {"the file itself", image, true},
        {"the file through another name", dir / "Hard link.AppImage", true},
        {"a copy of the file", dir / "Copy.AppImage", false},
        {"another program", dir / "mount/usr/bin/tool", false},
        {"a process whose executable is gone", dir / "gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir proc;
        addProcess(proc, 1, "/bin/true");
        addProcess(proc, 4242, c.executable);
        testing::writeFile(proc / "self", "not a process");
        EXPECT_EQ(isAppImageRunning(image, proc.path()), c.running);
    }
    TempDir proc;
    // Process 7 does run the image, so the false below is due to the missing path asked about, not
    // to an empty process list.
    addProcess(proc, 7, image);
    EXPECT_FALSE(isAppImageRunning(dir / "Missing.AppImage", proc.path()));
}

}  // namespace
}  // namespace skarbo::host
