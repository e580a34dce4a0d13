/*
 * Writes the page from top to bottom into one string, taking commands and options from the
 * ProgramReference and the remaining texts from the tables in cli/model. Plain text goes through
 * roffText() or roffLine() first and gets its font marks afterwards. The other order would escape
 * the backslashes of the marks and print them. The helpers either return such finished roff or
 * append it to the page, so the order of calls in manPage() is the order of the sections.
 */
#include "cli/reference/man_page.h"

#include <algorithm>
#include <cctype>

#include "cli/model/about.h"
#include "cli/model/examples.h"
#include "cli/model/exit_statuses.h"
#include "cli/model/surroundings.h"
#include "cli/reference/roff.h"

namespace skarbo::cli::reference {

namespace {

std::string upper(std::string text) {
    // toupper() is undefined for negative values, which a plain char beyond ASCII can have, hence
    // the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A sentence of the command line's help, which leaves out the last full stop.
std::string sentence(std::string text) {
    // An empty text stays empty and one that has its full stop gets no second.
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// "--root DIR" with the name in bold and the value in italics.
std::string optionTag(const OptionReference& option) {
    std::string tag;
    for (const std::string& name : option.names) {
        if (!tag.empty()) tag += ", ";
        tag += "\\fB" + roffText(name) + "\\fR";
    }
    if (!option.valueName.empty()) tag += " \\fI" + roffText(option.valueName) + "\\fR";
    return tag;
}

// A synopsis with the program, the command and the options in bold, the
// values in italics and the brackets plain.
std::string synopsisLine(const std::string& text, const std::string& command) {
    std::string out;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        // The last word has no space after it; min() then ends it at the end of the text, and the
        // step to end + 1 finishes the loop.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view token = std::string_view(text).substr(at, end - at);
        std::string before, after;
        // Brackets, bars and dots are taken off so that the word alone is judged and set in a
        // font. "ITEM]..." leaves "ITEM" with "]..." kept for after it, and "[--only" leaves
        // "--only" with "[" before it. A lone "|" leaves an empty word, which gets no font.
        while (!token.empty() && (token.front() == '[' || token.front() == '|')) {
            before += token.front();
            token.remove_prefix(1);
        }
        while (!token.empty() && (token.back() == ']' || token.back() == '.')) {
            after.insert(after.begin(), token.back());
            token.remove_suffix(1);
        }
        const std::string word(token);
        const bool bold = first || word == command || word.starts_with("-");
        // A word without lowercase letters, such as DIR, is taken for a value. Value names
        // therefore have to be in capitals to come out in italics.
        const bool italic = !bold && !word.empty() && upper(word) == word;
        if (!out.empty()) out += ' ';
        out += before;
        if (bold || italic) out += bold ? "\\fB" : "\\fI";
        out += roffText(word);
        if (bold || italic) out += "\\fR";
        out += after;
        first = false;
        at = end + 1;
    }
    // "..." after a bracket must not read as a request if the line breaks.
    std::string guarded;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 3, "...") == 0) {
            guarded += "\\&...";
            // Together with the loop's own step this passes all three dots.
            i += 2;
        } else {
            guarded += out[i];
        }
    }
    return guarded;
}

void section(std::string& page, const char* name) {
    page += ".SH ";
    page += name;
    page += '\n';
}

// A tagged paragraph: the tag (already roff) on its own line, then the text.
void tagged(std::string& page, const std::string& tag, const std::string& text) {
    // Only the text is escaped here; a tag must arrive with its special characters already
    // handled.
    page += ".TP\n" + tag + "\n" + roffLine(text) + "\n";
}

}  // namespace

std::string manPage(const ProgramReference& program, const std::string& version, const std::string& date) {
    std::string page;
    page += ".\\\" Written by skarbo-cli-reference from the command line of skarbo-cli.\n";
    page += ".TH \"" + upper(program.name) + "\" \"1\" \"" + date + "\" \"Skarbo " + version +
            "\" \"User Commands\"\n";

    section(page, "NAME");
    // As whatis reads it: the name, with its dashes as minus signs, and the summary.
    std::string name = program.name;
    // Each backslash moves its dash one place on, so the search resumes two places later;
    // otherwise it would find the same dash forever. "skarbo-cli" becomes "skarbo\-cli".
    for (std::size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 2)) name.insert(at, "\\");
    page += name + " \\- " + roffText(kSummary) + "\n";

    // Command lines are not hyphenated: a broken word would not be typed
    // as it stands.
    section(page, "SYNOPSIS");
    // .nh stops hyphenation and .na stops justification, which would stretch the spaces within a
    // command line. Both last until .ad and .hy after the final synopsis line, so the pairs must
    // stay complete.
    page += ".nh\n.na\n";
    for (const CommandReference& command : program.commands)
        page += synopsisLine(synopsis(program, command), command.name) + "\n.br\n";
    page += "\\fB" + roffText(program.name) + "\\fR [\\fICOMMAND\\fR] \\fB\\-\\-help\\fR\n.br\n";
    page += "\\fB" + roffText(program.name) + "\\fR \\fB\\-\\-version\\fR\n.ad\n.hy\n";

    section(page, "DESCRIPTION");
    page += roffLine(program.description) + "\n.PP\n";
    page += roffLine(kArguments) + "\n.PP\n";
    page += roffLine(kStreams) + "\n.PP\n";
    page += roffLine("The output of each command, the JSON forms and the exit statuses are described in full in " +
                     std::string(kGuidePath) + ".") +
            "\n";

    section(page, "OPTIONS");
    for (const OptionReference& option : program.options) tagged(page, optionTag(option), sentence(option.description));

    section(page, "COMMANDS");
    page += roffLine("Each command takes -h, --help: its help and examples.") + "\n";
    for (const CommandReference& command : program.commands) {
        page += ".SS " + roffText(command.name) + "\n";
        page += ".nh\n.na\n" + synopsisLine(synopsis(program, command), command.name) + "\n.ad\n.hy\n.PP\n";
        page += roffLine(sentence(command.description)) + "\n";
        for (const ArgumentReference& argument : command.arguments)
            tagged(page, "\\fI" + roffText(argument.name) + "\\fR", sentence(argument.description));
        // --help is left out because the sentence at the head of the section covers it for all
        // commands.
        for (const OptionReference& option : command.options)
            if (option.longName() != "--help") tagged(page, optionTag(option), sentence(option.description));
    }

    section(page, "EXAMPLES");
    // The requests around the example print nothing, so .TP still takes the command line between
    // them as its tag.
    for (const Example& example : examples())
        tagged(page, ".nh\n.na\n\\fB" + roffText(example.line) + "\\fR\n.ad\n.hy", std::string(example.purpose));

    section(page, "EXIT STATUS");
    for (const ExitStatus& status : exitStatuses()) {
        const std::string meaning = std::string(status.meaning) + (status.cases.empty() ? "" : ":");
        tagged(page, "\\fB" + std::to_string(status.status) + "\\fR", meaning);
        if (status.cases.empty()) continue;
        // .RS indents the cases below their status and .PD 0 removes the space between them. Both
        // are undone after the list, or the following sections would be set the same way.
        page += ".RS\n.PD 0\n";
        for (std::string_view each : status.cases) page += ".IP \\(bu 2\n" + roffLine(each) + "\n";
        page += ".PD\n.RE\n";
    }

    section(page, "ENVIRONMENT");
    for (const Described& variable : environmentVariables())
        tagged(page, "\\fB" + roffText(variable.name) + "\\fR", std::string(variable.meaning));

    section(page, "FILES");
    for (const Described& file : files())
        tagged(page, "\\fI" + roffText(file.name) + "\\fR", std::string(file.meaning));

    section(page, "SEE ALSO");
    // .BR alternates bold and roman and joins its words without a space, giving a bold "skarbo"
    // followed directly by "(1),".
    page += ".BR skarbo (1),\n" + roffLine(std::string(kGuidePath)) + "\n";
    return page;
}

}  // namespace skarbo::cli::reference
