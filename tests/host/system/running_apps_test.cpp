#include "host/system/running_apps.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <map>
#include <optional>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

// The check's answer, failing the test when it could not give one.
bool runs(const std::string& bundle, const RunningCheckSeams& seams = {}) {
    const auto answer = isApplicationRunning(bundle, seams);
    EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().message);
    return answer.value_or(false);
}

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
        // What an interpreter runs, by its own rules for the options that
        // take a value, and for those after which no script is named.
        {"python with a warning option's value before the script",
         {"/usr/bin/python3.11", "", "python3\0-W\0ignore\0"s + bundle + "/Contents/Resources/tool.py\0"s,
          std::nullopt},
         true},
        {"python with an implementation option attached and one apart",
         {"/usr/bin/python3.11", "", "python3\0-Xdev\0-X\0utf8\0"s + bundle + "/Contents/Resources/tool.py\0"s,
          std::nullopt},
         true},
        {"bash with a shell option's name before the script",
         {"/usr/bin/bash", "", "bash\0-eo\0posix\0"s + bundle + "/Contents/Resources/run.sh\0"s, std::nullopt},
         true},
        {"perl with an include folder before the script",
         {"/usr/bin/perl", "", "perl\0-w\0-I\0lib\0"s + bundle + "/Contents/Resources/tool.pl\0"s, std::nullopt},
         true},
        {"a shell command string that sources a script of the bundle",
         {"/usr/bin/dash", "", "sh\0-c\0cd /tmp && . '"s + bundle + "/Contents/Resources/run.sh'\0"s, std::nullopt},
         true},
        {"a shell command string that runs nothing of the bundle",
         {"/usr/bin/bash", "", "bash\0-c\0sleep 1000; :\0"s + bundle + "/Contents/Resources/run.sh\0"s,
          std::nullopt},
         false},
        {"python running a command string",
         {"/usr/bin/python3.11", "", "python3\0-c\0"s + bundle + "/Contents/Resources/tool.py\0"s, std::nullopt},
         false},
        {"python running a module",
         {"/usr/bin/python3.11", "", "python3\0-m\0http.server\0"s + bundle + "/Contents/Resources\0"s,
          std::nullopt},
         false},
        {"a relative script is not resolved against the working folder",
         {"/usr/bin/python3.11", "", "python3\0Example.app/Contents/Resources/tool.py\0"s, root / "Applications"},
         false},
        {"its working folder is inside the bundle",
         {"/usr/bin/python3.11", "", "python3\0-c\0pass\0"s, bundle + "/Contents/Resources"},
         true},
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
        EXPECT_EQ(runs(bundle, {.procFolder = proc.path(), .readFault = {}}), c.running);
        // Also when the bundle is named through a link.
        makeSymlink(root / "Applications", root / "Apps");
        EXPECT_EQ(runs(root / "Apps/Example.app", {.procFolder = proc.path(), .readFault = {}}), c.running);
        fs::remove(root / "Apps");
    }
}

// A process holding a file of the bundle open, by its path or through a hard
// link made elsewhere on the same file system.
TEST(IsApplicationRunningTest, AFileOfTheBundleHeldOpenUnderAnyName) {
    TempDir root;
    const std::string bundle = root / "Applications/Example.app";
    writeFile(bundle + "/Contents/Resources/data", "data");
    makeFolders(root / "elsewhere");
    fs::create_hard_link(bundle + "/Contents/Resources/data", root / "elsewhere/data");
    for (const std::string& held : {bundle + "/Contents/Resources/data", root / "elsewhere/data"}) {
        SCOPED_TRACE(held);
        TempDir proc;
        makeFolders(proc / "4242/fd");
        makeSymlink("/usr/bin/host", proc / "4242/exe");
        makeSymlink("socket:[1234]", proc / "4242/fd/3");
        EXPECT_FALSE(runs(bundle, {.procFolder = proc.path(), .readFault = {}}));
        makeSymlink(held, proc / "4242/fd/4");
        EXPECT_TRUE(runs(bundle, {.procFolder = proc.path(), .readFault = {}}));
    }
}

// When this user's own process folder cannot be read, neither can the
// others': the check says it cannot tell instead of answering "no".
TEST(IsApplicationRunningTest, AProcessListThatCannotBeReadIsAnError) {
    TempDir root;
    const std::string bundle = makeBundle(root / "Applications", "Example.app", appInfo("Example", "org.example.Example"));
    const std::string self = "/proc/" + std::to_string(::getpid());
    for (const std::string& failing : {std::string("/proc"), self + "/exe", self + "/maps", self + "/fd"}) {
        SCOPED_TRACE(failing);
        const auto answer = isApplicationRunning(
            bundle, {.procFolder = "/proc", .readFault = [&failing](const std::string& path) {
                         return path == failing ? EACCES : 0;
                     }});
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().message, "Skarbo cannot tell whether the application is running: could not read \u201c" +
                                              failing + "\u201d: Permission denied.");
    }
    // Another process that cannot be read tells nothing, as one of another user.
    EXPECT_FALSE(runs(bundle, {.procFolder = "/proc", .readFault = [&self](const std::string& path) {
                                   const bool others = path != "/proc" && !path.starts_with(self + "/");
                                   return others ? EACCES : 0;
                               }}));
}

// A real process, started from a path inside a bundle and killed when the
// object goes. The constructor returns once the program runs.
class RunningProcess {
public:
    struct Options {
        std::optional<::uid_t> user;  // switch to this user (and group) first
        bool waitForLine = false;     // the program prints a line when it is ready
        std::string workingFolder = {};  // where it starts, when not here
        // A folder bound onto another in a mount namespace of the process's
        // own, before it starts: {folder, where}.
        std::optional<std::pair<std::string, std::string>> bindMount = std::nullopt;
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
            if (options.bindMount &&
                (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount(options.bindMount->first.c_str(), options.bindMount->second.c_str(), nullptr, MS_BIND,
                         nullptr) != 0)) {
                const int error = errno;
                (void)!::write(execPipe[1], &error, sizeof error);
                ::_exit(127);
            }
            if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
                const int error = errno;
                (void)!::write(execPipe[1], &error, sizeof error);
                ::_exit(127);
            }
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
    EXPECT_FALSE(runs(app.bundle));
    {
        RunningProcess running({helper, "infinity"}, {});
        ASSERT_TRUE(running.started());
        EXPECT_TRUE(runs(app.bundle));
        EXPECT_TRUE(runs(app.bundle + "/Contents/Library/LoginItems/Helper.app"));
    }
    EXPECT_FALSE(runs(app.bundle));
}

// Real processes, each started the way a user or an application starts
// one, and killed at the end of its row. "{B}" stands for the bundle, "{E}"
// for a folder beside it on the same file system; a row whose program is
// missing here is skipped.
TEST(IsApplicationRunningTest, RealProcessesInEveryRoleTheBundleCanHave) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        const char* workingFolder;  // "" for the test's own
        bool waitForLine;
        bool running;
        bool bindMount = false;  // "{E}/mount" is bound onto the bundle's folder
    };
    const std::vector<Case> cases = {
        {"python, a warning filter before the script",
         {"/usr/bin/python3", "-W", "ignore", "{B}/Contents/Resources/tool.py"}, "", true, true},
        {"python, an implementation option before the script",
         {"/usr/bin/python3", "-X", "dev", "{B}/Contents/Resources/tool.py"}, "", true, true},
        {"bash, a shell option before the script",
         {"/bin/bash", "-o", "posix", "{B}/Contents/Resources/tool.sh"}, "", true, true},
        {"bash, a command string that sources the script",
         {"/bin/bash", "-c", ". {B}/Contents/Resources/tool.sh"}, "", true, true},
        {"perl, an include folder before the script",
         {"/usr/bin/perl", "-I", "lib", "{B}/Contents/Resources/tool.pl"}, "", true, true},
        {"the executable run through a hard link outside the bundle", {"{E}/sleep", "infinity"}, "", false, true},
        {"the executable run through a bind mount of the bundle's folder",
         {"{E}/mount/Example.app/Contents/MacOS/Example", "infinity"}, "", false, true, true},
        {"a program whose working folder is in the bundle", {"/bin/sleep", "infinity"}, "{B}/Contents", false, true},
        {"a shell holding a file of the bundle open",
         {"/bin/sh", "-c", "exec 3<\"$1\"; echo ready; read line", "sh", "{B}/Contents/Info.plist"}, "", true, true},
        {"a shell command string beside the bundle", {"/bin/bash", "-c", "echo ready; read line; :"}, "{A}", true,
         false},
        {"python running a command string beside the bundle",
         {"/usr/bin/python3", "-c", "print('ready', flush=True); input()"}, "{A}", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadableBundle app;
        const std::string elsewhere = app.root / "elsewhere";
        makeFolders(elsewhere + "/mount");
        const std::string executable = app.install("Contents/MacOS/Example", "/bin/sleep");
        fs::create_hard_link(executable, elsewhere + "/sleep");
        writeFile(app.bundle + "/Contents/Resources/tool.py", "print('ready', flush=True)\ninput()\n");
        writeFile(app.bundle + "/Contents/Resources/tool.sh", "echo ready\nread line\n");
        writeFile(app.bundle + "/Contents/Resources/tool.pl", "$| = 1; print \"ready\\n\"; <STDIN>;\n");
        const std::map<std::string, std::string> placeholders = {
            {"{B}", app.bundle}, {"{E}", elsewhere}, {"{A}", app.root / "Applications"}};
        const auto expand = [&placeholders](std::string text) {
            for (const auto& [mark, value] : placeholders)
                for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
            return text;
        };
        std::vector<std::string> argv;
        for (const auto& argument : c.argv) argv.push_back(expand(argument));
        if (!c.bindMount && ::access(argv[0].c_str(), X_OK) != 0) {
            std::cout << "skipped (no " << argv[0] << "): " << c.name << '\n';
            continue;
        }
        EXPECT_FALSE(runs(app.bundle));
        RunningProcess process(argv, {.user = std::nullopt,
                                      .waitForLine = c.waitForLine,
                                      .workingFolder = expand(c.workingFolder),
                                      .bindMount = c.bindMount ? std::optional(std::pair{app.root / "Applications",
                                                                                         elsewhere + "/mount"})
                                                               : std::nullopt});
        if (!process.started() && c.bindMount) {
            std::cout << "skipped (no private mount namespace here): " << c.name << '\n';
            continue;
        }
        ASSERT_TRUE(process.started());
        EXPECT_EQ(runs(app.bundle), c.running);
        process.stop();
        EXPECT_FALSE(runs(app.bundle));
    }
}

TEST(IsApplicationRunningTest, AScriptOfTheBundleRunByTheShell) {
    ReadableBundle app;
    const std::string script = app.bundle + "/Contents/Resources/run.sh";
    writeFile(script, "echo ready\nread line\n");
    RunningProcess running({"/bin/sh", script}, {.user = std::nullopt, .waitForLine = true, .workingFolder = {}, .bindMount = std::nullopt});
    ASSERT_TRUE(running.started());
    EXPECT_TRUE(runs(app.bundle));
    running.stop();
    EXPECT_FALSE(runs(app.bundle));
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
            ::_exit(isApplicationRunning(app.bundle).value_or(false) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(checker, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    RunningProcess running({executable}, {.user = kRunner, .waitForLine = true, .workingFolder = {}, .bindMount = std::nullopt});
    ASSERT_TRUE(running.started());
    EXPECT_EQ(checkAsAnotherUser(running.pid()), 0);
    EXPECT_TRUE(runs(app.bundle));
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
    EXPECT_TRUE(runs(app.bundle));

    fs::remove_all(app.bundle);
    app.bundle = makeBundle(app.root / "Applications", "Example.app", appInfo("Example", "org.example.Example"));
    app.install("Contents/MacOS/Example", "/bin/sleep");
    EXPECT_FALSE(runs(app.bundle));
}

}  // namespace
