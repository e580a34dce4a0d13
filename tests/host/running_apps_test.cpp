/*
 * Checks how running processes are mapped to the application bundles that hold their executables.
 * Path cases come first, then a made-up process folder whose links are plain text, and last a real
 * child process read from the system's own process list. The real one must be waited for after
 * fork and reaped before the final count, since both moments would otherwise race with the
 * reading.
 */
#include "host/running_apps.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

TEST(EnclosingApplicationBundleTest, TheNearestFolderNamedLikeABundleHoldsTheExecutable) {
    struct Case {
        std::string executable;
        std::optional<std::string> bundle;
    };
    // The match is on a folder above the executable, nearest first, so Inner.app wins over
    // Outer.app. Letter case is ignored but kept in the result, as with Shout.APP, and a relative
    // or empty path gives nothing.
    const std::vector<Case> cases = {
        {"/Applications/Foo.app/Contents/MacOS/Foo", "/Applications/Foo.app"},
        {"/Applications/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/inner",
         "/Applications/Outer.app/Contents/Helpers/Inner.app"},
        {"/home/al/Applications/Shout.APP/Contents/MacOS/Shout", "/home/al/Applications/Shout.APP"},
        {"/Applications/Gone.app/Contents/MacOS/Gone (deleted)", "/Applications/Gone.app"},
        {"/Applications/My App.app/Contents/MacOS/My App", "/Applications/My App.app"},
        {"/usr/bin/sleep", std::nullopt},
        {"/usr/local/bin/tool.app", std::nullopt},  // the executable itself is no bundle
        {"/home/al/.app/bin/tool", std::nullopt},   // a hidden name, not a bundle
        {"/opt/Foo.application/bin/foo", std::nullopt},
        {"/opt/Fooapp/bin/foo", std::nullopt},
        {"relative/Foo.app/Contents/MacOS/Foo", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(enclosingApplicationBundle(c.executable), c.bundle) << c.executable;
}

TEST(RunningApplicationBundlesTest, ReadsEveryProcessFolderInOrderOfProcessId) {
    TempDir proc;
    // Only the link text is read; the executables need not exist.
    makeSymlink("/Applications/Twelve.app/Contents/MacOS/Twelve", proc / "12/exe");
    // The ids 3, 12, 40 and 100 would sort as 100, 12, 3, 40 if compared as text, so this set
    // tells numeric order from name order.
    makeSymlink("/Applications/Three.app/Contents/MacOS/Three", proc / "3/exe");
    makeSymlink("/Applications/Hundred.app/Contents/MacOS/Hundred (deleted)", proc / "100/exe");
    makeSymlink("/Applications/Three.app/Contents/MacOS/Helper", proc / "40/exe");
    makeSymlink("/usr/bin/bash", proc / "5/exe");
    makeFolders(proc / "7");  // a kernel thread: no executable
    // Names that are not wholly digits are no processes: self would list one twice, and 12abc must
    // not be read as 12.
    makeSymlink("12", proc / "self");
    makeSymlink("/Applications/NotAProcess.app/Contents/MacOS/x", proc / "12abc/exe");
    makeSymlink("/Applications/NotAProcess.app/Contents/MacOS/x", proc / "sys/exe");

    // Three.app appears twice, for processes 3 and 40: the result has one entry per process and
    // duplicates stay. Processes 5 and 7 add nothing.
    EXPECT_EQ(runningApplicationBundles(proc.path()),
              (std::vector<std::string>{"/Applications/Three.app", "/Applications/Twelve.app",
                                        "/Applications/Three.app", "/Applications/Hundred.app"}));
    EXPECT_TRUE(runningApplicationBundles(proc / "missing").empty());
}

// A process started from an executable inside a bundle, stopped when the
// object goes.
class BundledProcess {
public:
    explicit BundledProcess(const std::string& executable) {
        pid_ = ::fork();
        // execl returns only when it fails. The child then leaves through _exit, because a normal
        // return would go on running the tests in a second process.
        if (pid_ == 0) {
            ::execl(executable.c_str(), executable.c_str(), "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~BundledProcess() {
        // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
        // signal. Waiting after the kill reaps the child, so it is gone from the process list once
        // the destructor ends.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    BundledProcess(const BundledProcess&) = delete;
    BundledProcess& operator=(const BundledProcess&) = delete;
    pid_t pid() const { return pid_; }

    // Waits until the child runs `executable` rather than the copy of the
    // test program that fork made.
    bool waitForExec(const std::string& executable) const {
        const std::string link = "/proc/" + std::to_string(pid_) + "/exe";
        // At most 500 tries 10 ms apart, so about five seconds before giving up. A link that
        // cannot be read gives an empty path, which simply counts as not yet.
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::error_code error;
            if (fs::read_symlink(link, error).string() == executable) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

TEST(RunningApplicationBundlesTest, FindsTheBundleOfARealProcessWhileItRuns) {
    TempDir folder;
    const std::string bundle = makeBundle(folder.path(), "Sleeper.app", appInfo("Sleeper", "org.example.Sleeper"));
    const std::string executable = bundle + "/Contents/MacOS/Sleeper";
    // A real copy is needed: through a symbolic link the process would show /bin/sleep as its
    // executable, outside the bundle.
    fs::copy_file("/bin/sleep", executable);
    fs::permissions(executable, fs::perms::owner_all);
    const auto count = [&] {
        const auto bundles = runningApplicationBundles();
        return std::count(bundles.begin(), bundles.end(), bundle);
    };

    {
        BundledProcess sleeper(executable);
        ASSERT_GT(sleeper.pid(), 0);
        ASSERT_TRUE(sleeper.waitForExec(executable));
        EXPECT_EQ(count(), 1);

        // Deleting the executable does not stop the process, so its bundle
        // still counts as running.
        fs::remove(executable);
        // Linux now ends the link text with " (deleted)", and the bundle must still be found in
        // it.
        EXPECT_EQ(count(), 1);
    }
    EXPECT_EQ(count(), 0);
}

}  // namespace
