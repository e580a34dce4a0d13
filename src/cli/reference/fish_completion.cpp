/*
 * Builds the fish script as one string: a header, two helper functions in fish's own language,
 * then one `complete` line for each command, option and argument. The conditions after `-n` decide
 * when a line applies, and those for arguments call the helper __skarbo_cli_wants_argument while
 * the script runs in the shell. The small functions here return pieces that begin with a space, so
 * fishCompletion() can append them without separators.
 */
#include "cli/reference/fish_completion.h"

#include "cli/reference/shell_words.h"

namespace skarbo::cli::reference {

namespace {

// The second helper counts the finished words after the command. With `skarbo-cli frop --only a b
// ` and --only among the options passed in, `--only` sets skip, `a` is passed over and `b` makes
// the count 1, so a limit of 1 is no longer met. After `--` even a word with a leading dash
// counts.
constexpr std::string_view kSharedFunctions = R"(
# The ids of past frops and their applications, as the program lists them.
function __skarbo_cli_history_ids
    set -l program (commandline -opc)[1]
    $program history --json 2>/dev/null | awk HISTORY_IDS_AWK
end

# Whether fewer than $argv[1] arguments follow the command; the other
# arguments are the options that take a value, whose values are no
# arguments.
function __skarbo_cli_wants_argument
    set -l words (commandline -opc)
    set -l count 0
    set -l skip 0
    set -l ended 0
    for word in $words[3..-1]
        if test $skip = 1
            set skip 0
        else if test $ended = 0 -a "$word" = --
            set ended 1
        else if test $ended = 0; and contains -- $word $argv[2..-1]
            set skip 1
        else if test $ended = 1; or not string match -q -- '-*' $word
            set count (math $count + 1)
        end
    end
    test $count -lt $argv[1]
end
)";

// "-n" and "--dry-run" become " -s n -l dry-run": fish wants the names without their dashes.
std::string names(const OptionReference& option) {
    std::string out;
    for (const std::string& name : option.names)
        out += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
    return out;
}

// The arguments of `complete` for a value of each kind.
constexpr ValueCompletions kValueArguments = {
    .path = " -F",
    .folder = " -f -a '(__fish_complete_directories (commandline -ct))'",
    .historyId = " -f -a '(__skarbo_cli_history_ids)'",
    .text = " -f",
};

std::string valueArguments(ValueKind kind) { return completionOf(kind, kValueArguments); }

}  // namespace

std::string fishCompletion(const ProgramReference& program) {
    const std::string complete = "complete -c " + program.name;
    std::string script = "# fish completion for " + program.name +
                         ", written from its command line by\n# skarbo-cli-reference.\n";
    std::string functions(kSharedFunctions);
    // 15 is the length of the placeholder HISTORY_IDS_AWK, so the two must change together. The
    // awk program contains quotes and backslashes and has to reach fish as one word.
    functions.replace(functions.find("HISTORY_IDS_AWK"), 15, fishQuoted(kHistoryIdsAwk));
    // This turns file candidates off for the whole program; a path value turns them on again with
    // -F.
    script += functions + "\n" + complete + " -f\n";

    std::string commandNames;
    for (const CommandReference& command : program.commands) commandNames += " " + command.name;
    for (const OptionReference& option : program.options)
        script += complete + " -n __fish_use_subcommand" + names(option) + " -d " +
                  fishQuoted(option.description) + "\n";
    for (const CommandReference& command : program.commands)
        script += complete + " -n __fish_use_subcommand -a " + command.name + " -d " +
                  fishQuoted(command.description) + "\n";

    for (const CommandReference& command : program.commands) {
        const std::string within = "__fish_seen_subcommand_from " + command.name;
        script += "\n";
        // Names of the options that take a value, each after a space, ready to follow the number
        // given to the helper. Flags stay out, since the word after a flag may be an argument.
        std::string valued;
        for (const OptionReference& option : command.options)
            if (!option.valueName.empty())
                for (const std::string& name : option.names) valued += " " + name;
        for (const OptionReference& option : command.options) {
            std::string condition = within;
            // An option only while it is absent (unless it may be repeated),
            // and while none it excludes is there.
            std::vector<std::string> absent = option.excludes;
            if (!option.repeatable) absent.insert(absent.end(), option.names.begin(), option.names.end());
            // For a -n, --dry-run that excludes nothing, this adds "; and not __fish_contains_opt
            // -s n; and not __fish_contains_opt dry-run".
            for (const std::string& other : absent)
                condition += other.starts_with("--") ? "; and not __fish_contains_opt " + other.substr(2)
                                                     : "; and not __fish_contains_opt -s " + other.substr(1);
            script += complete + " -n " + fishQuoted(condition) + names(option);
            if (!option.valueName.empty()) script += " -r" + valueArguments(option.value);
            script += " -d " + fishQuoted(option.description) + "\n";
        }
        for (std::size_t i = 0; i < command.arguments.size(); ++i) {
            const ArgumentReference& argument = command.arguments[i];
            // Arguments count from 1 here: the first is offered while fewer than one has been
            // given, the second while fewer than two.
            const std::string condition =
                within + "; and __skarbo_cli_wants_argument " + std::to_string(i + 1) + valued;
            script += complete + " -n " + fishQuoted(condition) + valueArguments(argument.value) + "\n";
        }
    }
    return script;
}

}  // namespace skarbo::cli::reference
