/*
 * Turns a reference text into plain lines for a terminal. One function drops the backticks, the
 * other fills lines word by word; callers drop the marks first, so that they do not count towards
 * the width.
 */
#include "cli/model/marked_text.h"

#include <algorithm>

namespace skarbo::cli {

std::string withoutCodeMarks(std::string_view text) {
    std::string plain(text);
    plain.erase(std::remove(plain.begin(), plain.end(), '`'), plain.end());
    return plain;
}

std::string wrapped(std::string_view text, std::size_t width, std::size_t firstIndent, std::size_t indent) {
    std::string out;
    std::size_t column = 0;
    // The column alone cannot tell whether a word has been placed, as the indent counts in it too.
    bool lineEmpty = true;
    const auto startLine = [&](std::size_t spaces) {
        out.append(spaces, ' ');
        column = spaces;
        lineEmpty = true;
    };
    startLine(firstIndent);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // The last word has no space after it: find gives npos, which min cuts to the text's end.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // Columns, not bytes: a UTF-8 sequence counts once.
        const auto columns = static_cast<std::size_t>(std::count_if(
            word.begin(), word.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        // The 1 is the space before the word: at column 3, a word of 3 fits a width of 7 (3 + 1 +
        // 3) but not one of 6.
        if (!lineEmpty && column + 1 + columns > width) {
            out += '\n';
            startLine(indent);
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += columns;
        lineEmpty = false;
        at = end;
    }
    out += '\n';
    return out;
}

}  // namespace skarbo::cli
