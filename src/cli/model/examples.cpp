/*
 * Holds the sample command lines that the help texts print, in a table fixed at compile time and
 * handed out as a read-only span. The program's footer prints the line of each entry in table
 * order, while a command's footer keeps the entries whose command equals its own name.
 */
#include "cli/model/examples.h"

#include <array>

namespace skarbo::cli {

namespace {

// The first field has to match the subcommand's name exactly: an entry under another spelling
// would still show in the program's help but in no command's. The size is written out, so a new
// entry needs a higher count, and a count left too high adds blank entries.
constexpr std::array<Example, 10> kExamples = {{
    {"apps", "skarbo-cli apps",
     "List the applications of /Applications, ~/Applications, ~/AppImages and ~/.local/bin."},
    {"apps", "skarbo-cli apps --root /Volumes/Tools/Applications --json",
     "List the applications of another folder as one JSON document."},
    {"scan", "skarbo-cli scan ~/Applications/Example.app",
     "Show what Example left in ~/Library, with the items a review would select marked."},
    {"scan", "skarbo-cli scan ~/Applications/Example.app --verbose",
     "The same, telling on standard error which locations were probed and why each one that exists was left "
     "out."},
    {"frop", "skarbo-cli frop ~/Applications/Example.app --dry-run",
     "List, in order, what a frop of Example would move to the Trash, and move nothing."},
    {"frop", "skarbo-cli frop ~/Applications/Example.app --only ~/Library/Caches/Example --yes",
     "Move Example's cache alone to the Trash, without asking; the application stays."},
    {"history", "skarbo-cli history --search Example",
     "List the past frops whose application or items mention Example, newest first."},
    {"history", "skarbo-cli history --search \"Application Support\" --json",
     "The past frops whose application or items mention \"Application Support\", as one JSON document."},
    {"restore", "skarbo-cli restore 4F2A --dry-run",
     "List what putting back the frop whose id starts with 4F2A would move out of the Trash."},
    {"restore", "skarbo-cli restore 4F2A --only ~/Library/Caches/Example --yes",
     "Put back that frop's cache alone, without asking."},
}};

}  // namespace

// The span points into static storage, so callers may keep it.
std::span<const Example> examples() { return kExamples; }

}  // namespace skarbo::cli
