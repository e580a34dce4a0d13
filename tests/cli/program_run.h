#pragma once
// Runs a program as the command-line tests need: a chosen environment,
// standard input from a string, standard output and error captured apart,
// and never a controlling terminal (a question must not wait for a person).
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace skarbo::testing {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct ProgramSetup {
    std::vector<std::string> env;  // exactly the environment
    std::string input;             // standard input
    std::string cwd;               // working folder; empty keeps ours
    std::optional<uid_t> user;     // user and group id to run as (needs root)
};

// `args` with the program first.
ProgramRun runProgram(const std::vector<std::string>& args, const ProgramSetup& setup);

// The `script` program (util-linux), which gives a command a terminal of
// its own for the tests of questions; empty when it is not installed.
std::string scriptTool();

// `text` as one word of a shell command line, in single quotes.
std::string shellQuoted(const std::string& text);

}  // namespace skarbo::testing
