#include "host/text/ascii_collation.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace skarbo::host {

namespace {

// The printable ASCII characters other than digits and letters, in the
// root collation's order: white space, punctuation, symbols, currency.
constexpr std::string_view kPunctuationOrder = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

// ICU splits a longer run of digits into several numbers.
constexpr std::size_t kLongestNumber = 254;

// Each printable character's primary weight, digits aside: punctuation
// first, then the letters, capitals and small letters alike. Zero for what
// is not printable ASCII.
constexpr std::array<unsigned char, 128> kWeights = [] {
    std::array<unsigned char, 128> weights{};
    unsigned char next = 1;
    for (char c : kPunctuationOrder) weights[static_cast<unsigned char>(c)] = next++;
    next += 1;  // the numbers sort between the punctuation and the letters
    for (char c = 'a'; c <= 'z'; ++c, ++next) {
        weights[static_cast<unsigned char>(c)] = next;
        weights[static_cast<unsigned char>(c - 'a' + 'A')] = next;
    }
    return weights;
}();

// The weight the numbers share, between those of punctuation and letters.
constexpr unsigned char kNumberWeight = kWeights['a'] - 1;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isPrintableAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

unsigned char foldedLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c); }

// The run of digits starting at `at`, without its leading zeros (one zero
// is kept for a run of zeros). Moves `at` past the run.
std::string_view number(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && isDigit(s[at])) ++at;
    std::size_t first = start;
    while (first + 1 < at && s[first] == '0') ++first;
    return s.substr(first, at - first);
}

}  // namespace

bool localeOrdersAsciiAsRoot(std::string_view name) {
    // "", "en", "en_US", "de_AT", "pl_PL"; a keyword ("@collation=...")
    // may pick other rules.
    if (name.find('@') != std::string_view::npos) return false;
    const std::string_view language = name.substr(0, name.find('_'));
    return language.empty() || language == "root" || language == "en" || language == "de" || language == "pl";
}

std::optional<int> asciiNameOrder(std::string_view a, std::string_view b) {
    if (!isPrintableAscii(a) || !isPrintableAscii(b)) return std::nullopt;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool numberA = isDigit(a[i]);
        const bool numberB = isDigit(b[j]);
        if (numberA && numberB) {
            const std::size_t startA = i;
            const std::size_t startB = j;
            const std::string_view x = number(a, i);
            const std::string_view y = number(b, j);
            if (i - startA > kLongestNumber || j - startB > kLongestNumber) return std::nullopt;
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0) return order < 0 ? -1 : 1;
            continue;
        }
        const unsigned char weightA = numberA ? kNumberWeight : kWeights[static_cast<unsigned char>(a[i])];
        const unsigned char weightB = numberB ? kNumberWeight : kWeights[static_cast<unsigned char>(b[j])];
        if (weightA != weightB) return weightA < weightB ? -1 : 1;
        ++i;
        ++j;
    }
    // A text that is the start of the other comes first; a run of digits
    // still to come in the other is longer than any pending number here.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::optional<bool> asciiContains(std::string_view haystack, std::string_view needle) {
    if (!isPrintableAscii(haystack) || !isPrintableAscii(needle)) return std::nullopt;
    const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                   [](char x, char y) { return foldedLetter(x) == foldedLetter(y); });
    return needle.empty() || found != haystack.end();
}

}  // namespace skarbo::host
