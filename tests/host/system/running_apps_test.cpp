#include "host/system/running_apps.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

// What one process shows in a process folder: only what is set exists, as
// for a process of another user whose executable and mappings are unreadable.
struct FakeProcess {
    std::optional<std::string> exe;  // the link's text
    std::string maps;
    std::optional<std::string> cmdline;  // arguments separated by NUL
    std::optional<std::string> cwd;
};

// The rules, one process at a time, on process folders written by the test:
// what puts a process inside the bundle, and what does not.
TEST(IsApplicationRunningTest, APartOfTheBundleInAnyRoleCountsAndNothingIsGuessed) {
    TempDir root;
    const std::string bundle = root / "Applications/Example.app";
    makeFolders(bundle + "/Contents/Resources");
    const std::string mapLine = "7f0000000000-7f0000001000 r-xp 00000000 fd:01 4242                       ";
    using std::string_literals::operator""s;
    struct Case {
        const char* name;
        FakeProcess process;
        bool running;
    };
    const std::vector<Case> cases = {
        {"its executable is a nested helper",
         {bundle + "/Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper", "", std::nullopt, std::nullopt},
         true},
        {"it has a framework of the bundle mapped",
         {"/usr/bin/host", mapLine + bundle + "/Contents/Frameworks/Core.framework/Core\n", std::nullopt, std::nullopt},
         true},
        {"an interpreter runs a script of the bundle",
         {"/usr/bin/dash", "", "sh\0-e\0"s + bundle + "/Contents/Resources/run.sh\0"s, std::nullopt},
         true},
        {"an interpreter runs a script of the bundle named from the bundle's folder",
         {"/usr/bin/python3.11", "", "python3\0Contents/Resources/tool.py\0"s, bundle},
         true},
        {"another user's process named by its command line",
         {std::nullopt, "", bundle + "/Contents/MacOS/Example\0--flag\0"s, std::nullopt},
         true},
        {"another user's interpreter running a script of the bundle",
         {std::nullopt, "", "/bin/bash\0"s + bundle + "/Contents/Resources/run.sh\0"s, std::nullopt},
         true},
        {"a program that is no interpreter only reads a file of the bundle",
         {"/usr/bin/less", "", "less\0"s + bundle + "/Contents/Info.plist\0"s, std::nullopt},
         false},
        {"a relative command line without a readable working folder",
         {std::nullopt, "", "Contents/MacOS/Example\0"s, std::nullopt},
         false},
        {"its executable was deleted",
         {bundle + "/Contents/MacOS/Example (deleted)", mapLine + bundle + "/Contents/MacOS/Example (deleted)\n",
          std::nullopt, std::nullopt},
         false},
        {"a folder whose name only starts like the bundle's",
         {bundle + "x/Contents/MacOS/Example", mapLine + bundle + ".old/Contents/MacOS/Example\n", std::nullopt,
          std::nullopt},
         false},
        {"nothing of it can be read", {std::nullopt, "", std::nullopt, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir proc;
        const std::string process = proc / "4242";
        makeFolders(process);
        if (c.process.exe) makeSymlink(*c.process.exe, process + "/exe");
        writeFile(process + "/maps", c.process.maps);
        if (c.process.cmdline) writeFile(process + "/cmdline", *c.process.cmdline);
        if (c.process.cwd) makeSymlink(*c.process.cwd, process + "/cwd");
        EXPECT_EQ(isApplicationRunning(bundle, proc.path()), c.running);
        // Also when the bundle is named through a link.
        makeSymlink(root / "Applications", root / "Apps");
        EXPECT_EQ(isApplicationRunning(root / "Apps/Example.app", proc.path()), c.running);
        fs::remove(root / "Apps");
    }
}

// A real process, started from a path inside a bundle and killed when the
// object goes. The constructor returns once the program runs.
class RunningProcess {
public:
    struct Options {
        std::optional<::uid_t> user;  // switch to this user (and group) first
        bool waitForLine = false;     // the program prints a line when it is ready
    };

    RunningProcess(std::vector<std::string> argv, Options options) {
        int execPipe[2];
        int outPipe[2];
        int inPipe[2];
        if (::pipe2(execPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(inPipe, O_CLOEXEC) != 0)
            return;
        std::vector<char*> args;
        for (auto& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(inPipe[0], 0);  // a read of standard input waits for the test to end
            ::dup2(outPipe[1], 1);
            if (options.user && (::setgroups(0, nullptr) != 0 || ::setgid(*options.user) != 0 ||
                                 ::setuid(*options.user) != 0)) {
                const int error = errno;
                (void)!::write(execPipe[1], &error, sizeof error);
                ::_exit(127);
            }
            ::execv(args[0], args.data());
            const int error = errno;
            (void)!::write(execPipe[1], &error, sizeof error);
            ::_exit(127);
        }
        ::close(execPipe[1]);
        ::close(outPipe[1]);
        ::close(inPipe[0]);
        input_ = inPipe[1];
        // The exec closes the pipe: nothing read means the program runs.
        int error = 0;
        started_ = pid_ > 0 && ::read(execPipe[0], &error, sizeof error) == 0;
        ::close(execPipe[0]);
        if (started_ && options.waitForLine) {
            char c = 0;
            while (::read(outPipe[0], &c, 1) == 1 && c != '\n') {
            }
            started_ = c == '\n';
        }
        ::close(outPipe[0]);
    }
    ~RunningProcess() { stop(); }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    bool started() const { return started_; }
    pid_t pid() const { return pid_; }
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool started_ = false;
};

// A bundle in a folder that any user may read; install() copies a program
// into it.
struct ReadableBundle {
    TempDir root;
    std::string bundle;

    explicit ReadableBundle(const std::string& name = "Example.app") {
        fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        bundle = makeBundle(root / "Applications", name, appInfo("Example", "org.example.Example"));
    }
    std::string install(const std::string& relative, const std::string& program) const {
        const std::string path = bundle + "/" + relative;
        makeFolders(fs::path(path).parent_path().string());
        fs::copy_file(program, path, fs::copy_options::overwrite_existing);
        for (fs::path folder = path; folder != root.path(); folder = folder.parent_path())
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        return path;
    }
};

TEST(IsApplicationRunningTest, ANestedHelperApplicationRunningFromTheBundle) {
    ReadableBundle app;
    const std::string helper = app.install("Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper", "/bin/sleep");
    EXPECT_FALSE(isApplicationRunning(app.bundle));
    {
        RunningProcess running({helper, "infinity"}, {});
        ASSERT_TRUE(running.started());
        EXPECT_TRUE(isApplicationRunning(app.bundle));
        EXPECT_TRUE(isApplicationRunning(app.bundle + "/Contents/Library/LoginItems/Helper.app"));
    }
    EXPECT_FALSE(isApplicationRunning(app.bundle));
}

TEST(IsApplicationRunningTest, AScriptOfTheBundleRunByTheShell) {
    ReadableBundle app;
    const std::string script = app.bundle + "/Contents/Resources/run.sh";
    writeFile(script, "echo ready\nread line\n");
    RunningProcess running({"/bin/sh", script}, {.user = std::nullopt, .waitForLine = true});
    ASSERT_TRUE(running.started());
    EXPECT_TRUE(isApplicationRunning(app.bundle));
    running.stop();
    EXPECT_FALSE(isApplicationRunning(app.bundle));
}

// The bundle runs as another user, and the check runs as a third one, to
// which that process's executable and mappings are closed.
TEST(IsApplicationRunningTest, AProcessOfAnotherUserRunningFromTheBundle) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching user ids needs root";
    constexpr ::uid_t kRunner = 65534;  // nobody
    constexpr ::uid_t kChecker = 65533;
    ReadableBundle app;
    const std::string executable = app.bundle + "/Contents/MacOS/Example";
    writeFile(executable, "#!/bin/sh\necho ready\nread line\n");
    fs::permissions(executable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);

    // 0: running, 1: not running, 2: the executable of the process was
    // readable after all, so the check did not show what it should.
    const auto checkAsAnotherUser = [&](pid_t target) {
        const pid_t checker = ::fork();
        if (checker == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kChecker) != 0 || ::setuid(kChecker) != 0) ::_exit(3);
            char text[4096];
            const std::string exe = "/proc/" + std::to_string(target) + "/exe";
            if (target > 0 && ::readlink(exe.c_str(), text, sizeof text) >= 0) ::_exit(2);
            ::_exit(isApplicationRunning(app.bundle) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(checker, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    RunningProcess running({executable}, {.user = kRunner, .waitForLine = true});
    ASSERT_TRUE(running.started());
    EXPECT_EQ(checkAsAnotherUser(running.pid()), 0);
    EXPECT_TRUE(isApplicationRunning(app.bundle));
    running.stop();
    EXPECT_EQ(checkAsAnotherUser(-1), 1);
}

// A process keeps running the executable it started from after the bundle
// is deleted; a new bundle installed at the same path is not what it runs.
TEST(IsApplicationRunningTest, AProcessWhoseBundleWasDeletedDoesNotHoldANewBundleAtTheSamePath) {
    ReadableBundle app;
    const std::string executable = app.install("Contents/MacOS/Example", "/bin/sleep");
    RunningProcess running({executable, "infinity"}, {});
    ASSERT_TRUE(running.started());
    EXPECT_TRUE(isApplicationRunning(app.bundle));

    fs::remove_all(app.bundle);
    app.bundle = makeBundle(app.root / "Applications", "Example.app", appInfo("Example", "org.example.Example"));
    app.install("Contents/MacOS/Example", "/bin/sleep");
    EXPECT_FALSE(isApplicationRunning(app.bundle));
}

}  // namespace
