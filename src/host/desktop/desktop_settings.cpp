#include "host/desktop/desktop_settings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/fs/io.h"
#include "host/fs/unique_fd.h"

extern char** environ;

namespace skarbo::host {

namespace {

// More than any boolean the tool prints; a longer answer is garbage anyway.
constexpr std::size_t kMaxOutputBytes = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Waits for the child without blocking past `deadline`; kills it when the
// deadline passes. True when it exited on its own with status 0.
bool reap(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = retryingInterrupted([&] { return ::waitpid(pid, &status, WNOHANG); });
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            retryingInterrupted([&] { return ::waitpid(pid, &status, 0); });
            return false;
        }
        ::usleep(5000);
    }
}

}  // namespace

std::optional<bool> parseBooleanSetting(std::string_view output) {
    while (!output.empty() && isSpace(output.front())) output.remove_prefix(1);
    while (!output.empty() && isSpace(output.back())) output.remove_suffix(1);
    if (output == "true") return true;
    if (output == "false") return false;
    return std::nullopt;
}

std::optional<bool> desktopAnimationsEnabled(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    char program[] = "gsettings";
    char verb[] = "get";
    char schema[] = "org.gnome.desktop.interface";
    char key[] = "enable-animations";
    char* argv[] = {program, verb, schema, key, nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    writeEnd.reset();
    if (spawned != 0) return std::nullopt;

    std::string output;
    bool tooLong = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd waiting{readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        // Interrupted: not tried again as it was, but with the time left
        // measured anew, so that signals cannot stretch the deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[128];
        const ssize_t n = retryingInterrupted([&] { return ::read(readEnd.get(), chunk, sizeof chunk); });
        if (n <= 0) break;
        output.append(chunk, static_cast<std::size_t>(n));
        if (output.size() > kMaxOutputBytes) {
            tooLong = true;
            break;
        }
    }
    readEnd.reset();
    if (!reap(pid, deadline) || tooLong) return std::nullopt;
    return parseBooleanSetting(output);
}

}  // namespace skarbo::host
