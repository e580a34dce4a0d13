// skarbo-cli-reference: writes skarbo-cli's man page and shell completions
// from the command line the program parses with. Run by the build, never
// installed.
//
//   skarbo-cli-reference man|bash|zsh|fish OUTPUT
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/model/command_line.h"
#include "cli/reference/bash_completion.h"
#include "cli/reference/fish_completion.h"
#include "cli/reference/man_page.h"
#include "cli/reference/program_reference.h"
#include "cli/reference/zsh_completion.h"

// Exit status 2 means a wrong call and 1 a failure while describing, writing the text or saving
// it. The whole text is built before OUTPUT is opened, so an error in between leaves an existing
// file as it was.
int main(int argc, char** argv) {
    using namespace skarbo::cli;
    using namespace skarbo::cli::reference;
    if (argc != 3) {
        std::cerr << "usage: skarbo-cli-reference man|bash|zsh|fish OUTPUT\n";
        return 2;
    }
    const std::string kind = argv[1];
    std::string text;
    try {
        const CommandLine commandLine;
        // The app is only read, not run on any arguments. A value name without a known completion
        // throws here, whichever kind was asked for.
        const ProgramReference program = describe(commandLine.app);
        if (kind == "man")
            text = manPage(program, SKARBO_VERSION, SKARBO_RELEASE_DATE);
        else if (kind == "bash")
            text = bashCompletion(program);
        else if (kind == "zsh")
            text = zshCompletion(program);
        else if (kind == "fish")
            text = fishCompletion(program);
        else {
            std::cerr << "skarbo-cli-reference: unknown kind " << kind << '\n';
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "skarbo-cli-reference: " << error.what() << '\n';
        return 1;
    }
    // Binary mode keeps the line ends as '\n' on every platform.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a write that fails this late shows in the check
    // below.
    out.close();
    if (!out) {
        std::cerr << "skarbo-cli-reference: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
