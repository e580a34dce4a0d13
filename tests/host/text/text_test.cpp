/*
 * Checks the text helpers against fixed tables and literals: how names are ordered, lowercased,
 * composed, compared as canonical equivalents and searched loosely. Each test calls the functions
 * directly and keeps no state for the next, so they can run in any order. The last one feeds the
 * same broken bytes through four of the functions to hold them to one treatment of bad input.
 */
#include "host/text/text.h"

#include <gtest/gtest.h>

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
