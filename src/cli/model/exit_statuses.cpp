/*
 * Ties each exit code to a short meaning and to the situations that end with it, for the help to
 * print. The two lists of cases come first, because the table of statuses refers to them through
 * spans instead of copying them.
 */
#include "cli/model/exit_statuses.h"

#include <array>

#include "cli/output.h"

namespace skarbo::cli {

namespace {

// Each entry is a phrase without a final period, since the help sets it after "- " as a list item.
// Backticks must come in pairs around code; the help strips them.
constexpr std::array<std::string_view, 9> kFailures = {
    "a refused application",
    "a running application (`frop --dry-run` lists what would move all the same, and says so)",
    "a frop that left something in place (an item failed, or the history could not be written)",
    "a declined frop",
    "a history folder that cannot be listed",
    "a result that cannot be written out in full on standard output, by any command (a closed pipe whose signal "
    "is ignored, a full disk; with the signal's default action a closed pipe ends the program as usual)",
    "an `apps --root` that does not exist or is not a folder",
    "no home folder",
    "a `restore` whose id names no frop, with nothing in the Trash to put back, declined, that left something in "
    "the Trash (an item refused, or the history could not be written), whose entry another run is still changing "
    "(a frop still moving its items, another put back: it refuses rather than waits), or whose id, given in part, "
    "is held by copies of one entry's file, and its `--dry-run` when the put back would end so",
};

// These end with status 2, the value usageError returns.
constexpr std::array<std::string_view, 8> kUsageErrors = {
    "an unknown command or option",
    "an argument the command does not take (everything after `--` is an argument, `--json` too)",
    "a missing or empty value, path or id (`scan \"\"`, `--only \"\"`)",
    "a value given to a flag, other than `true` (`--dry-run=0`)",
    "`--all` with `--only`",
    "an `--only` item that is not in the review (or, for `restore`, not an item of the frop)",
    "`frop` or `restore` without `--yes` and without a terminal",
    "a `restore` id that is the start of more than one frop's id",
};

// The numbers come from the constants in cli/output.h, so the help cannot drift from the codes
// themselves. Success has no cases: its empty span makes the help end the line after "success"
// instead of adding a colon and a list.
constexpr std::array<ExitStatus, 3> kStatuses = {{
    {kExitSuccess, "success", {}},
    {kExitFailure, "failure", kFailures},
    {kExitUsage, "usage error", kUsageErrors},
}};

}  // namespace

// The table and the lists its spans point to are static, so the result stays valid for the whole
// run.
std::span<const ExitStatus> exitStatuses() { return kStatuses; }

}  // namespace skarbo::cli
