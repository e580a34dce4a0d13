/*
 * Holds two reference tables, one of environment variables and one of files, each entry a name
 * with its explanation. They are plain data behind two accessors: nothing here reads a variable or
 * opens a file, so a change in how the program finds its folders has to be repeated in these texts
 * by hand.
 */
#include "cli/model/surroundings.h"

#include <array>

namespace skarbo::cli {

namespace {

// What host/system/environment.cpp and the Trash read, and the local time
// of the plain-text history.
constexpr std::array<Described, 4> kEnvironment = {{
    {"HOME",
     "The home folder: every command works under it (`~/Library`, the application folders `~/Applications`, "
     "`~/AppImages` and `~/.local/bin`, the history). When it is unset, empty or not an absolute path, the home "
     "of the user's entry in the password database is used; when neither gives one, every command fails with "
     "status 1 before it reads or moves anything."},
    {"XDG_DATA_HOME",
     "The home Trash is `$XDG_DATA_HOME/Trash`; when the variable is unset or not an absolute path, "
     "`~/.local/share/Trash`."},
    {"XDG_CONFIG_HOME",
     "Not read: skarbo-cli has no settings. The window, skarbo(1), keeps its settings in "
     "`$XDG_CONFIG_HOME/Skarbo/Skarbo.conf`, or `~/.config/Skarbo/Skarbo.conf` when the variable is unset."},
    {"TZ",
     "The time zone of the dates in the plain-text `history` listing and in the Trash's information files; "
     "the JSON forms give dates in UTC."},
}};

// Names are written bare and only the meanings carry backticks. The Trash and settings entries
// repeat the defaults and variables told under XDG_DATA_HOME and XDG_CONFIG_HOME above, so the two
// tables must change together. SKARBO_CLI_GUIDE is a macro and has to expand to a constant that a
// string_view can be built from, such as a string literal.
constexpr std::array<Described, 5> kFiles = {{
    {"~/Library/Application Support/org.skarbo.Skarbo/History",
     "The history: one JSON file for each frop, `ID.json`, listing every item and what became of it. `frop` "
     "and `restore` write it, `history` and `restore` read it."},
    {"~/.local/share/Trash",
     "The home Trash (freedesktop.org), or `$XDG_DATA_HOME/Trash`: where `frop` moves the items of the home's "
     "file system, and where `restore` takes them back from. An item on another file system goes to the Trash "
     "folder at the top of that file system, `.Trash/UID` or `.Trash-UID`."},
    {"~/.config/Skarbo/Skarbo.conf",
     "The settings of the window, skarbo(1), under `$XDG_CONFIG_HOME` when it is set; skarbo-cli neither reads "
     "nor writes them."},
    {"/dev/tty", "Where `frop` and `restore` ask before they move anything, and read the answer."},
    {SKARBO_CLI_GUIDE, "The guide to skarbo-cli: the output of each command, its JSON forms and the exit statuses."},
}};

}  // namespace

// Both accessors return views of static arrays, in the order written above; callers may keep them.
std::span<const Described> environmentVariables() { return kEnvironment; }
std::span<const Described> files() { return kFiles; }

}  // namespace skarbo::cli
