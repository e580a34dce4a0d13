#include "host/text/ascii_collation.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>
#include <unicode/usearch.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace skarbo::host;

namespace {

// The collator localizedStandardCompare makes for `locale`.
std::unique_ptr<icu::Collator> nameCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale), status));
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return collator;
}

int icuOrder(const icu::Collator& collator, const std::string& a, const std::string& b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator.compareUTF8(a, b, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// What containsIgnoringCaseAndDiacritics asks ICU.
bool icuContains(const char* locale, const std::string& haystack, const std::string& needle) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> base(icu::Collator::createInstance(icu::Locale(locale), status));
    base->setStrength(icu::Collator::PRIMARY);
    auto* collator = dynamic_cast<icu::RuleBasedCollator*>(base.get());
    icu::StringSearch search(icu::UnicodeString::fromUTF8(needle), icu::UnicodeString::fromUTF8(haystack), collator,
                             nullptr, status);
    const auto found = search.first(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return found != USEARCH_DONE;
}

// Short texts from an alphabet that makes equal starts, case pairs, digit
// runs with leading zeros and every kind of punctuation likely.
std::vector<std::string> sampleTexts(std::mt19937& random, int count) {
    const std::string alphabet = "aAbBzZ0019 _-.,;:!?'\"()[]{}@*/\\&#%`^+<=>|~$cChHiIy";
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        texts.push_back(text);
    }
    return texts;
}

TEST(AsciiCollation, OrdersAsIcuDoesInEveryLocaleItIsUsedFor) {
    std::mt19937 random(26);
    auto texts = sampleTexts(random, 500);
    // What the rule must get right: numbers by value, zeros, a number
    // against letters and punctuation, case, a text against its start.
    const std::vector<std::string> chosen = {"App 2", "App 10", "app 010", "File9", "file10", "0", "000", "a0b",
                                             "a00b", "Zebra", "apple", "9", "$9", "a$", "a~", "~", "A-B", "A_B",
                                             "a b", "ab", "Tool", "Tool 2", "x1y", "x1", "99999999999999999999",
                                             "100000000000000000000", ""};
    texts.insert(texts.end(), chosen.begin(), chosen.end());
    for (const char* locale : {"", "root", "en", "en_US", "en_GB", "de", "de_DE", "de_AT", "pl", "pl_PL"}) {
        SCOPED_TRACE(std::string("locale ") + locale);
        ASSERT_TRUE(localeOrdersAsciiAsRoot(icu::Locale(locale).getName()));
        const auto collator = nameCollator(locale);
        int differences = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i; j < texts.size() && differences < 5; ++j) {
                const auto ours = asciiNameOrder(texts[i], texts[j]);
                ASSERT_TRUE(ours.has_value());
                const int expected = icuOrder(*collator, texts[i], texts[j]);
                if (*ours != expected) {
                    ADD_FAILURE() << '"' << texts[i] << "\" vs \"" << texts[j] << "\": " << *ours << ", ICU "
                                  << expected;
                    ++differences;
                }
            }
        }
    }
}

TEST(AsciiCollation, SearchesAsIcuDoesInEveryLocaleItIsUsedFor) {
    std::mt19937 random(62);
    const auto haystacks = sampleTexts(random, 120);
    const auto needles = sampleTexts(random, 40);
    for (const char* locale : {"", "en_US", "de", "pl_PL"}) {
        SCOPED_TRACE(std::string("locale ") + locale);
        for (const auto& haystack : haystacks) {
            for (const auto& needle : needles) {
                if (haystack.empty() || needle.empty()) continue;  // decided before either rule
                const auto ours = asciiContains(haystack, needle);
                ASSERT_TRUE(ours.has_value());
                ASSERT_EQ(*ours, icuContains(locale, haystack, needle))
                    << '"' << needle << "\" in \"" << haystack << '"';
            }
        }
    }
}

TEST(AsciiCollation, LeavesToIcuWhatTheRuleDoesNotCover) {
    // Text beyond printable ASCII, control characters and tabs (which ICU
    // ignores or weighs apart), and digit runs ICU splits.
    const std::string longNumber(300, '7');
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"caf\u00e9", "cafe"}, {"a\tb", "a b"}, {std::string("a\0b", 3), "ab"}, {"a\x01", "a"},
        {"x" + longNumber, "x8"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_FALSE(asciiNameOrder(a, b).has_value()) << a;
        EXPECT_FALSE(asciiNameOrder(b, a).has_value()) << a;
    }
    EXPECT_FALSE(asciiContains("caf\u00e9", "cafe").has_value());
    EXPECT_FALSE(asciiContains("a\tb", "b").has_value());
}

TEST(AsciiCollation, LocalesThatTailorAsciiAreLeftToIcu) {
    // Each of these orders some ASCII text unlike the root rules, so the
    // rule must not stand in for its collator.
    const struct {
        const char* locale;
        const char* a;
        const char* b;
    } cases[] = {
        {"cs_CZ", "ch", "h"},                  // "ch" is a letter after "h"
        {"da_DK", "aa", "z"},                  // "aa" sorts as "å", after "z"
        {"tr_TR", "I", "i"},                   // dotless and dotted i differ
        {"lt", "y", "j"},                      // "y" sorts with "i"
        {"de@collation=phonebook", "", ""},    // a keyword may pick other rules
        {"en_US@colNumeric=no", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_FALSE(localeOrdersAsciiAsRoot(icu::Locale(c.locale).getName()));
        if (*c.a == '\0') continue;
        const auto collator = nameCollator(c.locale);
        EXPECT_NE(icuOrder(*collator, c.a, c.b), *asciiNameOrder(c.a, c.b));
    }
}

}  // namespace
