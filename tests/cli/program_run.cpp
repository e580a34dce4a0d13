/*
 * Runs a program in a forked child, with its input and both outputs going through files in a
 * scratch folder. Files have no pipe buffer to fill, so the parent can wait for the child to end
 * and only then read what it wrote. Two helpers serve tests that go through a shell: one finds the
 * script tool, the other quotes a word.
 */
#include "program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/fixtures.h"

namespace skarbo::testing {

ProgramRun runProgram(const std::vector<std::string>& args, const ProgramSetup& setup) {
    TempDir scratch;
    const std::string inPath = scratch / "in";
    const std::string outPath = scratch / "out";
    const std::string errPath = scratch / "err";
    writeFile(inPath, setup.input);

    // Everything the child needs is made before the fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> argStrings = args;
    // These pointers lead into argStrings, which must not change or go away before execve.
    std::vector<char*> argv;
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = setup.env;
    std::vector<char*> envp;
    for (auto& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ProgramRun run;
    if (in < 0 || out < 0 || err < 0) {
        ADD_FAILURE() << "cannot open the files of " << args.front();
        return run;
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        // A session of its own: no controlling terminal.
        if (::setsid() < 0) ::_exit(126);
        // The copies made by dup2 lack the close-on-exec flag, so they outlive execve while the
        // descriptors they came from close.
        if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        if (setup.user) {
            // Groups go first and the user id last: once root is given up, the group calls would
            // be refused.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(*setup.user, *setup.user, *setup.user) != 0 ||
                ::setresuid(*setup.user, *setup.user, *setup.user) != 0)
                ::_exit(126);
        }
        if (!setup.cwd.empty() && ::chdir(setup.cwd.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    ::close(err);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << args.front();
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal gives -1; 126 means the child's setup failed, 127 that execve did.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

std::string scriptTool() {
    for (const char* path : {"/usr/bin/script", "/bin/script"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // A quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace skarbo::testing
