#include "host/system/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/fs/io.h"

namespace skarbo::host {

std::optional<TerminalInput> TerminalInput::open() {
    // O_NOCTTY: asking must never make a terminal ours.
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return TerminalInput(UniqueFd(fd));
}

std::optional<std::string> TerminalInput::readLine() {
    std::string line;
    // Byte by byte: nothing past the line may be taken from the terminal,
    // and an answer is a few bytes long.
    for (;;) {
        char c = 0;
        const ssize_t n = retryingInterrupted([&] { return ::read(fd_.get(), &c, 1); });
        if (n < 0) return std::nullopt;
        if (n == 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n') return line;
        if (line.size() < 4096) line += c;
    }
}

}  // namespace skarbo::host
