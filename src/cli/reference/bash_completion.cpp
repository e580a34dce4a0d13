/*
 * Generates the bash completion script from the description of the program's command line. The
 * script has fixed helper functions, then one function, _skarbo_cli, with a case branch for each
 * command. At run time a branch first completes the value of an option just before the cursor,
 * then has _skarbo_cli_read_words record what was already given, and from that offers options or
 * the next argument. The helpers see cur, words and cword because bash lets a called function use
 * its caller's local variables.
 */
#include "cli/reference/bash_completion.h"

#include "cli/reference/shell_words.h"

namespace skarbo::cli::reference {

namespace {

// The shell functions every command uses; the per-command part follows.
constexpr std::string_view kSharedFunctions = R"(
# The ids of past frops, one a line, as the program $1 lists them.
_skarbo_cli_history_ids() {
  "$1" history --json 2>/dev/null | awk HISTORY_IDS_AWK | cut -f1
}

# Reads the words between the command (word $1) and the cursor. Sets
# _skarbo_cli_given to the options given (" --a -b "), _skarbo_cli_arguments
# to the number of arguments and _skarbo_cli_ended when "--" ended the
# options; $2 lists the options that take a value (" --a --b ").
_skarbo_cli_read_words() {
  local i word
  _skarbo_cli_given=" " _skarbo_cli_arguments=0 _skarbo_cli_ended=
  for ((i = $1 + 1; i < cword; i++)); do
    word=${words[i]}
    if [[ -n $_skarbo_cli_ended ]]; then
      ((_skarbo_cli_arguments++))
    elif [[ $word == -- ]]; then
      _skarbo_cli_ended=1
    elif [[ $word == -* ]]; then
      _skarbo_cli_given+="${word%%=*} "
      if [[ $word != *=* && $2 == *" $word "* ]]; then ((i++)); fi
    else
      ((_skarbo_cli_arguments++))
    fi
  done
}

# Offers the options of the given option descriptions ("NAMES|repeatable|EXCLUDED") that
# can still come: not given yet unless repeatable, and not excluded by one
# given. Short names only once a single dash is typed.
_skarbo_cli_options() {
  local described names repeatable excluded name skip candidates=
  for described; do
    IFS='|' read -r names repeatable excluded <<<"$described"
    skip=
    for name in $names; do
      if [[ -z $repeatable && $_skarbo_cli_given == *" $name "* ]]; then skip=1; fi
    done
    for name in $excluded; do
      if [[ $_skarbo_cli_given == *" $name "* ]]; then skip=1; fi
    done
    [[ -n $skip ]] && continue
    for name in $names; do
      if [[ $name == --* || ($cur == -* && $cur != --*) ]]; then candidates+=" $name"; fi
    done
  done
  mapfile -t COMPREPLY < <(compgen -W "$candidates" -- "$cur")
}
)";

// Names are parted by single spaces with none at the ends; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// How a value of each kind is completed, as a line of the script. Ids are
// upper case; restore takes them in either case.
constexpr ValueCompletions kValueCompletions = {
    .path = "_filedir",
    .folder = "_filedir -d",
    .historyId = "mapfile -t COMPREPLY < <(compgen -W \"$(_skarbo_cli_history_ids \"$1\")\" -- \"${cur^^}\")",
    .text = "COMPREPLY=()",
};

// The line lands directly in the body of _skarbo_cli, not in a helper, so its "$1" is the command
// being completed, as bash passes it to a completion function. Past ids are thus listed by the
// same program the user typed.
std::string valueCompletion(ValueKind kind) { return completionOf(kind, kValueCompletions); }

// One quoted word for each option, in the form _skarbo_cli_options splits. Both bars are written
// even when a field is empty: -n and --dry-run, not repeatable and excluding nothing, give "-n
// --dry-run||". The empty middle field survives the shell's read because "|" is not white space.
std::string optionWords(const std::vector<OptionReference>& options) {
    std::string words;
    for (const OptionReference& option : options)
        words += " " + singleQuoted(joined(option.names) + "|" + (option.repeatable ? "repeatable" : "") + "|" +
                                    joined(option.excludes));
    return words;
}

// Writes one branch of the case on $command. The order of its parts matters: the value of an
// option comes first and returns, and the words must be read before $_skarbo_cli_arguments or
// $_skarbo_cli_ended is tested.
void appendCommand(std::string& script, const CommandReference& command) {
    script += "    " + command.name + ")\n";
    // Starts with a space and gets one after each name, since the script looks for " $word " in
    // it; that way "--on" does not match "--only".
    std::string valued = " ";
    bool anyValue = false;
    for (const OptionReference& option : command.options) {
        if (option.valueName.empty()) continue;
        // Opened at the first option that takes a value, so a command with none gets neither this
        // line nor the matching esac.
        if (!anyValue) script += "      case $prev in\n";
        anyValue = true;
        std::string pattern;
        // The names become the alternatives of one case pattern, such as -x|--long.
        for (const auto& name : option.names) pattern += (pattern.empty() ? "" : "|") + name;
        script += "        " + pattern;
        script += ")\n          " + valueCompletion(option.value) + "\n          return\n          ;;\n";
        for (const auto& name : option.names) valued += name + " ";
    }
    if (anyValue) script += "      esac\n";
    // "$i" is still the index of the command's word, where the loop in _skarbo_cli stopped. The
    // helper has its own local i and leaves this one alone.
    script += "      _skarbo_cli_read_words \"$i\" " + singleQuoted(valued) + "\n";
    script += "      local options=(" + optionWords(command.options) + ")\n";
    // After "--" a word that starts with a dash is an argument, so it goes on to the case below.
    script += "      if [[ -z $_skarbo_cli_ended && $cur == -* ]]; then\n"
              "        _skarbo_cli_options \"${options[@]}\"\n"
              "        return\n"
              "      fi\n";
    script += "      case $_skarbo_cli_arguments in\n";
    // Branch i completes the argument that has i arguments before it; the word at the cursor is
    // not counted. With one argument, "0)" completes it, and once it is given the "*)" branch
    // offers the options that remain.
    for (std::size_t i = 0; i < command.arguments.size(); ++i)
        script += "        " + std::to_string(i) + ") " + valueCompletion(command.arguments[i].value) + " ;;\n";
    script += "        *) [[ -z $_skarbo_cli_ended ]] && _skarbo_cli_options \"${options[@]}\" ;;\n";
    script += "      esac\n      ;;\n";
}

}  // namespace

std::string bashCompletion(const ProgramReference& program) {
    std::string script =
        "# bash completion for " + program.name +
        ", written from its command line by\n"
        "# skarbo-cli-reference. Needs bash-completion, whose folder it is installed in.\n";
    std::string functions(kSharedFunctions);
    // 15 is the length of the placeholder's name. If the name changes in the shell text alone,
    // find gives npos and replace throws std::out_of_range.
    functions.replace(functions.find("HISTORY_IDS_AWK"), 15, singleQuoted(kHistoryIdsAwk));
    script += functions;

    std::string topWords = optionWords(program.options);
    // Each name brings a space before it, and substr(1) below drops the first one. An empty list
    // of commands would make that call throw, so the program needs at least one.
    std::string commandNames;
    for (const CommandReference& command : program.commands) commandNames += " " + command.name;

    // With -s, _init_completion splits "--name=value" at the cursor into prev and cur, so the case
    // on $prev serves both spellings; it also sets split, hence the local. The '' branch resets
    // _skarbo_cli_given itself, because that variable is global and would keep the options of an
    // earlier completion. There, mapfile -O appends the command names after the options already in
    // COMPREPLY.
    script += "\n_skarbo_cli() {\n"
              "  local cur prev words cword split\n"
              "  _init_completion -s || return\n"
              "\n"
              "  # The command: the first word that is not an option.\n"
              "  local i command=\n"
              "  for ((i = 1; i < cword; i++)); do\n"
              "    if [[ ${words[i]} != -* ]]; then\n"
              "      command=${words[i]}\n"
              "      break\n"
              "    fi\n"
              "  done\n"
              "  case $command in\n"
              "    '')\n"
              "      local options=(" +
              topWords +
              ")\n"
              "      _skarbo_cli_given=\" \"\n"
              "      _skarbo_cli_options \"${options[@]}\"\n"
              "      [[ $cur == -* ]] || mapfile -t -O \"${#COMPREPLY[@]}\" COMPREPLY < <(compgen -W " +
              singleQuoted(commandNames.substr(1)) +
              " -- \"$cur\")\n"
              "      ;;\n";
    // The branches join the case opened above. A word that names no command matches none of them
    // and gets no suggestions.
    for (const CommandReference& command : program.commands) appendCommand(script, command);
    script += "  esac\n}\ncomplete -F _skarbo_cli " + program.name + "\n";
    return script;
}

}  // namespace skarbo::cli::reference
