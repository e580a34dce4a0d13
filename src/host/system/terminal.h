#pragma once
// The controlling terminal, for questions a person answers.
#include <optional>
#include <string>

#include "host/fs/unique_fd.h"

namespace skarbo::host {

// The controlling terminal opened for reading. An answer is read here rather
// than from standard input, which may carry data, so that a question never
// depends on where standard input and standard output lead.
class TerminalInput {
public:
    // Nothing when the process has no controlling terminal.
    static std::optional<TerminalInput> open();

    // One line without its line break; nothing at the end of input or on a
    // read error.
    std::optional<std::string> readLine();

private:
    explicit TerminalInput(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace skarbo::host
