#include "host/text/plain_search.h"

#include <algorithm>

#include "host/text/text.h"

namespace skarbo::host {

namespace {

constexpr char kFirstPlain = 0x20;
constexpr char kLastPlain = 0x7e;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool checkPlainFolding() {
    // Every pair of single characters: contained exactly when they are the
    // same letter in either case. An ignored character would be "contained"
    // in anything, and an equivalence the rules add (a tailoring that makes
    // "v" and "w" one letter) would show here too.
    for (char a = kFirstPlain; a <= kLastPlain; ++a) {
        for (char b = kFirstPlain; b <= kLastPlain; ++b) {
            const bool expected = asciiLower(a) == asciiLower(b);
            if (containsIgnoringCaseAndDiacritics(std::string_view(&a, 1), std::string_view(&b, 1)) != expected)
                return false;
        }
    }
    // A contraction makes two characters one letter, so that neither of them
    // alone is found in the pair any more.
    for (char a = kFirstPlain; a <= kLastPlain; ++a) {
        for (char b = kFirstPlain; b <= kLastPlain; ++b) {
            const char pair[2] = {a, b};
            const std::string_view text(pair, 2);
            if (!containsIgnoringCaseAndDiacritics(text, std::string_view(&a, 1)) ||
                !containsIgnoringCaseAndDiacritics(text, std::string_view(&b, 1)))
                return false;
        }
    }
    return true;
}

}  // namespace

bool isPlainText(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= kFirstPlain && c <= kLastPlain; });
}

void appendAsciiLowercase(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out += s;
    std::transform(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
                   asciiLower);
}

bool plainTextFoldsByCase() {
    static const bool folds = checkPlainFolding();
    return folds;
}

}  // namespace skarbo::host
