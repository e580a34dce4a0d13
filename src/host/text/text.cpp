#include "host/text/text.h"

#include "host/text/ascii_collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/usearch.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace skarbo::host {

namespace {

// ICU measures text in 32-bit lengths. Names and paths are far shorter; a
// longer input is compared and searched by its first 2 GiB, never overrun.
icu::StringPiece piece(std::string_view s) {
    const std::size_t length = s.size() > INT32_MAX ? INT32_MAX : s.size();
    return icu::StringPiece(s.data(), static_cast<std::int32_t>(length));
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Ill-formed UTF-8 becomes U+FFFD, so no input can make ICU read past it.
icu::UnicodeString toUnicode(std::string_view s) { return icu::UnicodeString::fromUTF8(piece(s)); }

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The user's collation rules (ICU falls back to the root rules for a locale
// it does not know), configured once and afterwards only read: ICU allows
// concurrent compare() calls on one collator. The C and POSIX locales map to
// ICU's "en_US_POSIX", whose rules order by code point and put every capital
// before every small letter; the root rules stand in for them.
icu::Locale collationLocale() {
    const icu::Locale& current = icu::Locale::getDefault();
    if (current.isBogus() || std::string_view(current.getVariant()) == "POSIX") return icu::Locale::getRoot();
    return current;
}

std::unique_ptr<icu::Collator> makeCollator(icu::Collator::ECollationStrength strength, bool numeric) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(collationLocale(), status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) return nullptr;
    }
    collator->setStrength(strength);
    if (numeric) collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

const icu::Collator* nameCollator() {
    // Secondary strength: letter case is ignored, accents are not, as a file
    // browser sorts names.
    static const std::unique_ptr<icu::Collator> collator = makeCollator(icu::Collator::SECONDARY, true);
    return collator.get();
}

const icu::Collator* searchCollator() {
    // Primary strength: base letters only, so case and diacritics both fold.
    static const std::unique_ptr<icu::Collator> collator = makeCollator(icu::Collator::PRIMARY, false);
    return collator.get();
}

// Whether printable ASCII may be ordered and searched without the collators:
// the user's rules order it as the root rules do. Decided once, from the
// locale alone, which costs nothing like loading the rules.
bool asciiFollowsRoot() {
    static const bool follows = localeOrdersAsciiAsRoot(collationLocale().getName());
    return follows;
}

const icu::Normalizer2* nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

}  // namespace

int localizedStandardCompare(std::string_view a, std::string_view b) {
    if (asciiFollowsRoot())
        if (const auto order = asciiNameOrder(a, b)) return *order;
    const icu::Collator* collator = nameCollator();
    if (collator != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator->compareUTF8(piece(a), piece(b), status);
        if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    // Without collation data fall back to a case-insensitive code point order.
    const int result = toUnicode(a).caseCompare(toUnicode(b), U_FOLD_CASE_DEFAULT);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

std::string lowercase(std::string_view s) {
    // Plain ASCII, as most paths are, lowercases letter by letter under the
    // root locale; ICU's round trip is only needed for the rest.
    if (isAscii(s)) {
        std::string lowered(s);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lowered;
    }
    icu::UnicodeString text = toUnicode(s);
    text.toLower(icu::Locale::getRoot());
    return toUtf8(text);
}

std::string composed(std::string_view s) {
    if (isAscii(s)) return std::string(s);  // ASCII text is already composed
    const icu::UnicodeString text = toUnicode(s);
    if (const icu::Normalizer2* normalizer = nfc()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString result = normalizer->normalize(text, status);
        if (U_SUCCESS(status)) return toUtf8(result);
    }
    return toUtf8(text);
}

bool isOnlySpelling(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != 'K' && c != ';' && c != '`';
    });
}

bool canonicallyEqual(std::string_view a, std::string_view b) { return composed(a) == composed(b); }

bool canonicallyHasPrefix(std::string_view s, std::string_view prefix) {
    return std::string_view(composed(s)).starts_with(composed(prefix));
}

bool canonicallyHasSuffix(std::string_view s, std::string_view suffix) {
    return std::string_view(composed(s)).ends_with(composed(suffix));
}

bool containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (haystack.empty()) return false;
    if (asciiFollowsRoot())
        if (const auto found = asciiContains(haystack, needle)) return *found;
    const icu::UnicodeString pattern = toUnicode(needle);
    const icu::UnicodeString text = toUnicode(haystack);
    const icu::Collator* shared = searchCollator();
    auto* base = dynamic_cast<const icu::RuleBasedCollator*>(shared);
    if (base != nullptr) {
        // A search keeps iteration state in its collator, so each call works
        // on its own copy.
        std::unique_ptr<icu::RuleBasedCollator> collator(base->clone());
        UErrorCode status = U_ZERO_ERROR;
        if (collator) {
            icu::StringSearch search(pattern, text, collator.get(), nullptr, status);
            if (U_SUCCESS(status)) {
                const std::int32_t found = search.first(status);
                if (U_SUCCESS(status)) return found != USEARCH_DONE;
            }
        }
    }
    // Without collation data, fold case only.
    icu::UnicodeString foldedText = text;
    icu::UnicodeString foldedPattern = pattern;
    foldedText.foldCase();
    foldedPattern.foldCase();
    return foldedText.indexOf(foldedPattern) >= 0;
}

std::string_view trimmingWhiteSpaceAndLineBreaks(std::string_view s) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(s.size(), INT32_MAX));
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace skarbo::host
