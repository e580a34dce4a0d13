#include "host/system/script_arguments.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace skarbo::host {

namespace {

constexpr std::string_view kDeleted = " (deleted)";

// How one family of interpreters reads its options, as far as finding the
// script goes. Short options may be clustered ("-eo posix"); one that takes
// a value takes the rest of its cluster or, when that is empty, the next
// argument. The first argument that is not an option is the script, unless
// an option said that the program comes from elsewhere.
struct Grammar {
    std::string_view valueLetters;     // take a value
    std::string_view codeLetters;      // take a value that is the program's text: no script file
    std::string_view moduleLetters;    // take a value that names what runs instead: no script file
    std::string_view scriptLetters;    // take a value that is the script file
    std::string_view attachedLetters;  // take the rest of their cluster only, never the next argument
    std::string_view digitLetters;     // take the digits that follow them in their cluster
    std::string_view commandLetters;   // flags: the first operand is the program's text (a shell's "-c")
    std::string_view stdinLetters;     // flags: the program comes from standard input
    // Long options, each followed by a space: those that take the next
    // argument, and those whose value is the program's text.
    std::string_view longValues;
    std::string_view longCode;
    bool plusOptions = false;  // "+o name" as well as "-o name"
    bool shell = false;        // a command string is read for the files it sources
};

Grammar shellGrammar() {
    Grammar g;
    g.valueLetters = "oO";
    g.commandLetters = "c";
    g.stdinLetters = "s";
    g.longValues = "--rcfile --init-file ";
    g.plusOptions = true;
    g.shell = true;
    return g;
}

Grammar cShellGrammar() {
    Grammar g;
    g.commandLetters = "c";
    g.stdinLetters = "s";
    g.shell = true;
    return g;
}

Grammar fishGrammar() {
    Grammar g;
    g.valueLetters = "Cdofp";
    g.codeLetters = "c";
    g.longValues = "--init-command --debug --debug-output --features --profile --profile-startup ";
    g.longCode = "--command ";
    g.shell = true;
    return g;
}

Grammar pythonGrammar() {
    Grammar g;
    g.valueLetters = "WX";
    g.codeLetters = "c";
    g.moduleLetters = "m";
    g.longValues = "--check-hash-based-pycs ";
    return g;
}

Grammar perlGrammar() {
    Grammar g;
    g.valueLetters = "IMm";
    g.codeLetters = "eE";
    g.attachedLetters = "ixdDC";
    g.digitLetters = "l0";
    return g;
}

Grammar rubyGrammar() {
    Grammar g;
    g.valueLetters = "IrCE";
    g.codeLetters = "e";
    g.attachedLetters = "FKx";
    g.digitLetters = "0TW";
    g.longValues = "--encoding --external-encoding --internal-encoding ";
    return g;
}

Grammar nodeGrammar() {
    Grammar g;
    g.valueLetters = "rC";
    g.codeLetters = "ep";
    g.longValues = "--require --import --loader --experimental-loader --conditions --input-type --title "
                   "--redirect-warnings --env-file --openssl-config --icu-data-dir --disable-warning ";
    g.longCode = "--eval --print ";
    return g;
}

Grammar phpGrammar() {
    Grammar g;
    g.valueLetters = "cdztS";
    g.codeLetters = "rBRE";
    g.scriptLetters = "fF";
    return g;
}

Grammar luaGrammar() {
    Grammar g;
    g.valueLetters = "elj";
    g.attachedLetters = "O";
    return g;
}

Grammar tclGrammar() {
    Grammar g;
    g.longValues = "-encoding ";
    return g;
}

Grammar osascriptGrammar() {
    Grammar g;
    g.valueLetters = "ls";
    g.codeLetters = "e";
    return g;
}

const Grammar& grammarOf(std::string_view name) {
    static const Grammar shell = shellGrammar(), cShell = cShellGrammar(), fish = fishGrammar(),
                         python = pythonGrammar(), perl = perlGrammar(), ruby = rubyGrammar(), node = nodeGrammar(),
                         php = phpGrammar(), lua = luaGrammar(), tcl = tclGrammar(), osascript = osascriptGrammar(),
                         plain;
    const auto is = [name](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (is({"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash"})) return shell;
    if (is({"csh", "tcsh"})) return cShell;
    if (name == "fish") return fish;
    if (name == "python") return python;
    if (name == "perl") return perl;
    if (name == "ruby") return ruby;
    if (is({"node", "nodejs"})) return node;
    if (name == "php") return php;
    if (is({"lua", "luajit"})) return lua;
    if (is({"tclsh", "wish"})) return tcl;
    if (name == "osascript") return osascript;
    return plain;
}

// Whether `option` is one of the space-ended `options`.
bool isOneOf(std::string_view options, std::string_view option) {
    for (std::size_t at = 0; (at = options.find(option, at)) != std::string_view::npos; ++at)
        if ((at == 0 || options[at - 1] == ' ') && options.substr(at + option.size()).starts_with(' ')) return true;
    return false;
}

bool has(std::string_view letters, char c) { return letters.find(c) != std::string_view::npos; }

bool isSeparator(char c) {
    return c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '\n' || c == '`';
}

// The files a shell command string sources: the word after "." or "source"
// where a command starts. Quotes and backslashes are read as the shell reads
// them; expansions are not made, so a word holding one is taken as written.
std::vector<std::string> sourcedFiles(std::string_view command) {
    struct Word {
        std::string text;
        bool commandPosition = false;
    };
    std::vector<Word> words;
    std::string word;
    bool inWord = false;
    bool atCommand = true;
    const auto endWord = [&] {
        if (!inWord) return;
        static constexpr std::string_view kLeadingKeywords[] = {"if", "then", "else", "elif", "do",
                                                                "while", "until", "!", "{", "time"};
        words.push_back({word, atCommand});
        atCommand = atCommand && std::find(std::begin(kLeadingKeywords), std::end(kLeadingKeywords), word) !=
                                     std::end(kLeadingKeywords);
        word.clear();
        inWord = false;
    };
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '\\' && i + 1 < command.size()) {
            if (command[i + 1] != '\n') word += command[i + 1];
            inWord = true;
            ++i;
        } else if (c == '\'') {
            const auto end = command.find('\'', i + 1);
            word += command.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
            inWord = true;
            i = end == std::string_view::npos ? command.size() : end;
        } else if (c == '"') {
            inWord = true;
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::string_view("\"\\$`").find(command[i + 1]) != std::string_view::npos)
                    ++i;
                word += command[i];
            }
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else if (isSeparator(c)) {
            endWord();
            atCommand = true;
        } else if (c == '#' && !inWord) {
            // A comment runs to the end of its line.
            const auto end = command.find('\n', i);
            i = end == std::string_view::npos ? command.size() : end - 1;
        } else {
            word += c;
            inWord = true;
        }
    }
    endWord();

    std::vector<std::string> files;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].commandPosition && (words[i].text == "." || words[i].text == "source"))
            files.push_back(words[i + 1].text);
    return files;
}

}  // namespace

std::string_view interpreterName(std::string_view program) {
    const auto slash = program.rfind('/');
    std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
    if (name.ends_with(kDeleted)) name.remove_suffix(kDeleted.size());
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    while (!name.empty() && ((name.back() >= '0' && name.back() <= '9') || name.back() == '.')) name.remove_suffix(1);
    return name;
}

bool isScriptInterpreter(std::string_view name) {
    static constexpr std::string_view interpreters[] = {
        "sh",   "bash", "dash", "zsh",    "ksh", "mksh", "ash", "csh",    "tcsh",  "fish", "python",
        "perl", "ruby", "node", "nodejs", "php", "lua",  "luajit", "tclsh", "wish", "osascript",
    };
    return std::find(std::begin(interpreters), std::end(interpreters), name) != std::end(interpreters);
}

std::vector<std::string> scriptArguments(std::string_view name, const std::vector<std::string_view>& arguments) {
    const Grammar& grammar = grammarOf(name);
    const auto code = [&grammar](std::string_view text) {
        return grammar.shell ? sourcedFiles(text) : std::vector<std::string>{};
    };
    bool command = false;
    std::size_t i = 1;
    while (i < arguments.size()) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            ++i;
            break;
        }
        // A lone "-": the program comes from standard input.
        if (argument == "-") return {};
        const bool dash = argument.size() > 1 && argument.front() == '-';
        const bool plus = grammar.plusOptions && argument.size() > 1 && argument.front() == '+';
        if (!dash && !plus) break;

        if (argument.starts_with("--") || isOneOf(grammar.longValues, argument)) {
            const auto equals = argument.find('=');
            const std::string_view option = argument.substr(0, equals);
            const bool attached = equals != std::string_view::npos;
            if (isOneOf(grammar.longCode, option)) {
                if (attached) return code(argument.substr(equals + 1));
                return i + 1 < arguments.size() ? code(arguments[i + 1]) : std::vector<std::string>{};
            }
            i += !attached && isOneOf(grammar.longValues, option) ? 2 : 1;
            continue;
        }

        // A cluster of short options.
        bool tookNext = false;
        for (std::size_t j = 1; j < argument.size(); ++j) {
            const char letter = argument[j];
            if (has(grammar.attachedLetters, letter)) break;
            if (has(grammar.digitLetters, letter)) {
                while (j + 1 < argument.size() && std::isdigit(static_cast<unsigned char>(argument[j + 1])) != 0) ++j;
                continue;
            }
            if (has(grammar.commandLetters, letter)) command = true;
            if (has(grammar.stdinLetters, letter)) return {};
            const bool takesValue = has(grammar.valueLetters, letter) || has(grammar.codeLetters, letter) ||
                                    has(grammar.moduleLetters, letter) || has(grammar.scriptLetters, letter);
            if (!takesValue) continue;
            std::string_view value;
            if (j + 1 < argument.size()) {
                value = argument.substr(j + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[i + 1];
                tookNext = true;
            }
            if (has(grammar.codeLetters, letter)) return code(value);
            if (has(grammar.moduleLetters, letter)) return {};
            if (has(grammar.scriptLetters, letter)) {
                if (value.empty()) return {};
                return {std::string(value)};
            }
            break;
        }
        i += tookNext ? 2 : 1;
    }
    if (i >= arguments.size()) return {};
    if (command) return code(arguments[i]);
    return {std::string(arguments[i])};
}

}  // namespace skarbo::host
