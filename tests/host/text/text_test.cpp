#include "host/text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace skarbo::host;

namespace {

TEST(Text, NamesSortAsAFileBrowserSortsThem) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"App 2", "App 10", -1},
        {"File9", "file10", -1},
        {"abc", "ABC", 0},
        {"apple", "Banana", -1},
        {"Zebra", "apple", 1},
        {"resume", "résumé", -1},  // accents still count
        {"Tool", "Tool 2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(localizedStandardCompare(c.a, c.b), c.expected);
        // The swapped call must give the negated result, so the order cannot depend on which name
        // comes first; equal names give 0 both ways.
        EXPECT_EQ(localizedStandardCompare(c.b, c.a), -c.expected);
    }
}

TEST(Text, LowercaseIsTheLocaleIndependentFullMapping) {
    EXPECT_EQ(lowercase("/Applications/Foo.APP"), "/applications/foo.app");
    EXPECT_EQ(lowercase("ÀÉÎ ẞ"), "àéî ß");
    // Dotted capital I: the root mapping keeps the dot as a combining mark
    // (a Turkish mapping would give a plain "i").
    EXPECT_EQ(lowercase("\u0130"), "i\u0307");
    EXPECT_EQ(lowercase("/.TRASHES"), "/.trashes");
    // Plain ASCII takes a shorter road: the letters next to A and Z stay.
    EXPECT_EQ(lowercase("@AZ[`az{ 09\t"), "@az[`az{ 09\t");
    // The length is given because a plain C string would end at the NUL and leave only "A" to
    // test.
    EXPECT_EQ(lowercase(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(Text, CanonicalEquivalence) {
    // The two spellings differ in bytes: six here, with a two-byte combining accent after the "e",
    // and five in the precomposed form.
    const std::string decomposed = "Cafe\u0301";
    const std::string precomposed = "Caf\u00e9";
    EXPECT_EQ(composed(decomposed), precomposed);
    EXPECT_TRUE(canonicallyEqual(decomposed, precomposed));
    EXPECT_FALSE(canonicallyEqual("Cafe", precomposed));
    EXPECT_TRUE(canonicallyHasPrefix("/Applications/Ame\u0301lie.app", "/Applications/Am\u00e9lie"));
    EXPECT_TRUE(canonicallyHasSuffix(decomposed + ".app", "\u00e9.app"));
    // An accented letter does not start with its base letter.
    EXPECT_FALSE(canonicallyHasPrefix(decomposed, "Cafe"));
    EXPECT_FALSE(canonicallyHasSuffix("x.apps", ".app"));
}

// UTF-8 of one code point.
std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The search looks a name up as spelled, without listing its folder, only
// when no other text composes to it: which rests on exactly three
// characters composing to ASCII in the normalizer the program carries.
TEST(Text, OnlySpellingsLeaveOutWhatOtherCharactersComposeTo) {
    std::vector<char32_t> composingToAscii;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string result = composed(utf8Of(c));
        if (std::all_of(result.begin(), result.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
            composingToAscii.push_back(c);
    }
    EXPECT_EQ(composingToAscii, (std::vector<char32_t>{0x37E, 0x1FEF, 0x212A}));

    const struct {
        const char* text;
        bool only;
    } cases[] = {
        {"com.example.foo", true}, {"Foo Helper 2", true}, {"", true},
        {"Kite", false},             // U+212A KELVIN SIGN + "ite"
        {"a;b", false},              // U+037E GREEK QUESTION MARK
        {"`quoted`", false},         // U+1FEF GREEK VARIA
        {"Cr\u00e8me", false},      // also "Cre\u0300me"
    };
    for (const auto& c : cases) EXPECT_EQ(isOnlySpelling(c.text), c.only) << c.text;
}

TEST(Text, ContainmentIgnoresCaseAndDiacritics) {
    const struct {
        const char* haystack;
        const char* needle;
        bool expected;
    } cases[] = {
        {"Café", "cafe", true},
        {"CAFÉ NOIR", "café", true},
        {"Cafe\u0301 Noir", "CAFE", true},
        {"Résumé.pages", "resume", true},
        {"Application Support", "", true},
        {"", "a", false},
        {"Apple", "pear", false},
        {"Logs", "Logs/old", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(containsIgnoringCaseAndDiacritics(c.haystack, c.needle), c.expected)
            << c.haystack << " / " << c.needle;
}

TEST(Text, IllFormedUtf8BecomesReplacementCharacters) {
    // Neither 0xff nor 0xfe occurs in UTF-8, and 0xc3 is a lead byte with nothing after it, so
    // three bad bytes give three replacement characters.
    const std::string bad = "A\xff\xfe\xc3";
    EXPECT_EQ(lowercase(bad), "a\ufffd\ufffd\ufffd");
    EXPECT_EQ(composed(bad), "A\ufffd\ufffd\ufffd");
    EXPECT_EQ(localizedStandardCompare(bad, bad), 0);
    EXPECT_NE(localizedStandardCompare(bad, "A"), 0);
    EXPECT_TRUE(containsIgnoringCaseAndDiacritics(bad + "Tool", "tool"));
    EXPECT_FALSE(containsIgnoringCaseAndDiacritics(bad, "tool"));
}

}  // namespace
