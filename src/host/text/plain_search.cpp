#include "host/text/plain_search.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
#include <unicode/ucol.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/usetiter.h>

#include <algorithm>
#include <memory>

namespace skarbo::host {

namespace {

constexpr char kFirstPlain = 0x20;
constexpr char kLastPlain = 0x7e;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The rules containsIgnoringCaseAndDiacritics searches by: the user's
// language's at primary strength, the root rules for the C and POSIX locales.
std::unique_ptr<icu::Collator> searchRules() {
    icu::Locale locale = icu::Locale::getDefault();
    if (locale.isBogus() || std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) return nullptr;
    collator->setStrength(icu::Collator::PRIMARY);
    return collator;
}

bool checkPlainFolding() {
    const auto collator = searchRules();
    const auto* rules = dynamic_cast<const icu::RuleBasedCollator*>(collator.get());
    // Without collation data the containment folds case only, which the
    // byte search does too.
    if (rules == nullptr) return collator == nullptr;
    const icu::UnicodeString nothing;
    for (char a = kFirstPlain; a <= kLastPlain; ++a) {
        const icu::UnicodeString first(static_cast<char16_t>(a));
        // An ignored character would be "contained" in anything.
        UErrorCode status = U_ZERO_ERROR;
        if (rules->compare(first, nothing, status) == UCOL_EQUAL || U_FAILURE(status)) return false;
        // Each equals itself in either case and nothing else: a tailoring
        // that makes "v" and "w" one letter shows here.
        for (char b = static_cast<char>(a + 1); b <= kLastPlain; ++b) {
            const bool same =
                rules->compare(first, icu::UnicodeString(static_cast<char16_t>(b)), status) == UCOL_EQUAL;
            if (same != (asciiLower(a) == asciiLower(b))) return false;
        }
    }
    // A contraction makes two characters one letter (the Czech "ch", the
    // Danish "aa"), so that neither of them alone is found in the pair.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet contractions;
    ucol_getContractionsAndExpansions(rules->toUCollator(), contractions.toUSet(), nullptr, true, &status);
    if (U_FAILURE(status)) return false;
    icu::UnicodeSetIterator each(contractions);
    while (each.next()) {
        if (!each.isString()) continue;
        const icu::UnicodeString& text = each.getString();
        bool plain = true;
        for (std::int32_t i = 0; i < text.length() && plain; ++i)
            plain = text.charAt(i) >= kFirstPlain && text.charAt(i) <= kLastPlain;
        if (plain) return false;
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
