/*
 * Quotes text for the shells and picks the completion text that belongs to a kind of value.
 */
#include "cli/reference/shell_words.h"

namespace skarbo::cli::reference {

std::string singleQuoted(std::string_view text) {
    std::string out = "'";
    // Nothing can be escaped within these quotes, so a quote closes them, stands escaped and opens
    // them again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string completionOf(ValueKind kind, const ValueCompletions& completions) {
    switch (kind) {
    case ValueKind::path:
        return std::string(completions.path);
    case ValueKind::folder:
        return std::string(completions.folder);
    case ValueKind::historyId:
        return std::string(completions.historyId);
    case ValueKind::text:
        break;
    }
    return std::string(completions.text);
}

std::string fishQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        // Here it's becomes 'it\'s', without leaving the quotes.
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace skarbo::cli::reference
