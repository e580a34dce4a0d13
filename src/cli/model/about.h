#pragma once
// What skarbo-cli is, in the words --help and the man page open with, and
// where its full guide is installed.
#include <string_view>

namespace skarbo::cli {

inline constexpr std::string_view kProgramName = "skarbo-cli";

// The man page's one-line summary.
inline constexpr std::string_view kSummary = "list, scan and remove applications from a terminal";

inline constexpr std::string_view kDescription =
    "Removes a desktop application without losing anything else: lists the applications, shows what one of "
    "them left in ~/Library, and moves the application and the chosen items to the Trash, journaling every "
    "step in a history. Nothing is ever deleted.";

// How paths and options are read.
inline constexpr std::string_view kArguments =
    "Paths may be relative to the working folder; options may come before or after them, as --option VALUE "
    "or --option=VALUE, and '--' ends the options.";

// Where results, questions and messages go.
inline constexpr std::string_view kStreams =
    "Results go to standard output; with --json as one JSON document. Questions, progress and every message "
    "about a failure go to standard error, each line starting with 'skarbo-cli:'. The frop and restore "
    "questions are answered on the terminal, never on standard input.";

// docs/cli.md as the package installs it: the output of each command, the
// JSON forms and the exit statuses in full.
inline constexpr std::string_view kGuidePath = SKARBO_CLI_GUIDE;

}  // namespace skarbo::cli
