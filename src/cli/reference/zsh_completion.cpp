#include "cli/reference/zsh_completion.h"

#include "cli/reference/shell_words.h"

namespace skarbo::cli::reference {

namespace {

// Text inside the brackets or after the colons of one argument of _arguments.
std::string argumentText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The _arguments action for a value of each kind; for text, none (the
// value's name is shown as the message).
constexpr ValueCompletions kValueActions = {
    .path = "_files",
    .folder = "_files -/",
    .historyId = "_skarbo_cli_history_ids",
    .text = " ",
};

std::string valueAction(ValueKind kind) { return completionOf(kind, kValueActions); }

// One argument of _arguments per name of the option, each excluding the option's
// other names (unless it may be repeated) and the options it excludes; the
// program's --help and --version exclude everything else.
std::string optionSpecs(const OptionReference& option, bool endsCommandLine, const std::string& indent) {
    std::string arguments;
    for (const std::string& name : option.names) {
        std::string excluded;
        if (endsCommandLine) {
            excluded = "- : *";
        } else {
            if (!option.repeatable)
                for (const std::string& other : option.names) excluded += (excluded.empty() ? "" : " ") + other;
            for (const std::string& other : option.excludes) excluded += (excluded.empty() ? "" : " ") + other;
        }
        std::string argument = excluded.empty() ? std::string() : "(" + excluded + ")";
        if (option.repeatable) argument += "*";
        argument += name;
        // "--root=": the value after '=' or as the next word.
        if (!option.valueName.empty() && name.starts_with("--")) argument += "=";
        argument += "[" + argumentText(option.description) + "]";
        if (!option.valueName.empty()) argument += ":" + argumentText(option.valueName) + ":" + valueAction(option.value);
        arguments += " \\\n" + indent + singleQuoted(argument);
    }
    return arguments;
}

}  // namespace

std::string zshCompletion(const ProgramReference& program) {
    std::string script = "#compdef " + program.name +
                         "\n# zsh completion for " + program.name +
                         ", written from its command line by\n# skarbo-cli-reference.\n\n";
    script += "# The ids of past frops, described by their applications, as the program\n"
              "# lists them.\n"
              "_skarbo_cli_history_ids() {\n"
              "  local -a ids\n"
              "  ids=(${(f)\"$(_call_program history-ids ${(q)_skarbo_cli_program} history --json 2>/dev/null |\n"
              "    awk " + singleQuoted(kHistoryIdsAwk) + ")\"})\n"
              "  _describe -t history-ids 'frop id' ids\n"
              "}\n\n";
    // The program's own options, then the command and its part of the line.
    script += "_skarbo-cli() {\n"
              "  local curcontext=$curcontext state line ret=1\n"
              "  local _skarbo_cli_program=${words[1]}\n"
              "  typeset -A opt_args\n"
              "  _arguments -C";
    for (const OptionReference& option : program.options) script += optionSpecs(option, true, "      ");
    script += " \\\n      '1:command:->command' \\\n      '*::argument:->argument' && return 0\n\n";
    script += "  case $state in\n    command)\n      local -a commands=(\n";
    for (const CommandReference& command : program.commands)
        script += "        " + singleQuoted(command.name + ":" + command.description) + "\n";
    script += "      )\n      _describe -t commands command commands && ret=0\n      ;;\n";
    script += "    argument)\n      curcontext=${curcontext%:*:*}:" + program.name +
              "-$words[1]:\n      case $words[1] in\n";
    for (const CommandReference& command : program.commands) {
        script += "        " + command.name + ")\n          _arguments";
        for (const OptionReference& option : command.options) script += optionSpecs(option, false, "            ");
        for (const ArgumentReference& argument : command.arguments)
            script += " \\\n            " +
                      singleQuoted(std::string(argument.required ? ":" : "::") + argumentText(argument.name) + ":" +
                                   valueAction(argument.value));
        script += " && ret=0\n          ;;\n";
    }
    script += "      esac\n      ;;\n  esac\n  return ret\n}\n\n_skarbo-cli \"$@\"\n";
    return script;
}

}  // namespace skarbo::cli::reference
