#include "cli/reference/roff.h"

#include <cstdint>
#include <cstdio>

namespace skarbo::cli::reference {

namespace {

bool opensToken(char c) { return c == ' ' || c == '(' || c == '[' || c == '|' || c == '`' || c == '"'; }

// Whether the token that starts at `start` writes its dashes as minus
// signs: an option, or the program's name.
bool dashesAreMinus(std::string_view text, std::size_t start) {
    while (start < text.size() && (text[start] == '(' || text[start] == '[' || text[start] == '"')) ++start;
    const std::string_view token = text.substr(start);
    return token.starts_with("-") || token.starts_with("skarbo-cli");
}

// The code point of the UTF-8 sequence at `at`, and its length; U+FFFD for a
// byte that starts no valid sequence.
std::pair<std::uint32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) return {0xFFFD, 1};
    std::uint32_t point = byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        point = (point << 6) | (next & 0x3F);
    }
    return {point, length};
}

// Whether the word that starts at `start` is one to type: code, a path or an
// option, which a hyphen inserted at a line's end would change.
bool typedWord(std::string_view text, std::size_t start) {
    const std::string_view word = text.substr(start, text.find(' ', start) - start);
    return word.find_first_of("`/") != std::string_view::npos || dashesAreMinus(text, start);
}

}  // namespace

std::string roffText(std::string_view text) {
    std::string out;
    bool code = false;
    bool minusToken = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if ((at == 0 || text[at - 1] == ' ') && c != ' ') {
            if (code || typedWord(text, at)) out += "\\%";  // never hyphenated
        }
        if ((at == 0 || opensToken(text[at - 1])) && !opensToken(c)) minusToken = dashesAreMinus(text, at);
        if (c == '`') {
            out += code ? "\\fR" : "\\fB";
            code = !code;
        } else if (c == '\\') {
            out += "\\(rs";
        } else if (c == '-') {
            out += code || minusToken ? "\\-" : "-";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const auto [point, length] = codePointAt(text, at);
            char name[16];
            std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(point));
            out += name;
            at += length;
            continue;
        } else {
            out += c;
        }
        ++at;
    }
    if (code) out += "\\fR";
    return out;
}

std::string roffLine(std::string_view text) {
    std::string line = roffText(text);
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
    return line;
}

}  // namespace skarbo::cli::reference
