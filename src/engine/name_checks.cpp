/*
 * Tests names by their text alone, without touching the file system. isBundleIdentifier builds on
 * isSingleComponent; the other two checks stand apart.
 */
#include "engine/name_checks.h"

#include <algorithm>

#include "host/text/text.h"

namespace skarbo {

bool isSingleComponent(std::string_view s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           s.find('\0') == std::string_view::npos;
}

bool isBundleIdentifier(std::string_view s) {
    // std::all_of is true for an empty range, and "." and ".." consist of allowed characters, so
    // all three have to be refused here.
    if (!isSingleComponent(s)) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

bool isTrashComponent(std::string_view component) {
    const std::string lower = host::lowercase(component);
    if (lower == ".trashes" || lower == ".trash") return true;
    constexpr std::string_view perUser = ".trash-";
    // The strict size test refuses a bare ".Trash-", whose empty rest would pass all_of;
    // ".Trash-1000" passes, ".Trash-old" does not.
    if (lower.size() > perUser.size() && lower.starts_with(perUser))
        return std::all_of(lower.begin() + static_cast<std::ptrdiff_t>(perUser.size()), lower.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

bool isBlank(std::string_view s) {
    static constexpr std::string_view kWideSpaces[] = {
        "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000"};
    while (!s.empty()) {
        if (s.front() == ' ' || s.front() == '\t') {
            s.remove_prefix(1);
            continue;
        }
        bool matched = false;
        for (auto space : kWideSpaces) {
            if (s.starts_with(space)) {
                // Each of these spaces takes several bytes in UTF-8, so the whole sequence is
                // removed at once.
                s.remove_prefix(space.size());
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    // Reached once everything was stripped, so an empty name counts as blank too.
    return true;
}

}  // namespace skarbo
