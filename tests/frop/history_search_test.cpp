/*
 * Tests how results are worded and which entries and items a history search keeps. Both search
 * tests start from the same two sample entries. The first states the exact result of searchHistory
 * for each query; the second adds entries with harder texts and checks that HistoryQuery, given
 * the key from searchKeyOf, agrees with searchHistory entry by entry. That second test compares
 * the two searches only with each other, so the first is the one that pins down the right answers.
 */
#include "frop/history_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/history_fixtures.h"

namespace {

using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;
using skarbo::searchHistory;
using Item = FropHistoryEntry::Item;
using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;
using Outcome = Item::Outcome;

// An unconfirmed move alarms just as a failed one does. Queued and skipped share one text, so a
// failure prints the stored string to tell which outcome it was.
TEST(HistoryResultTextTest, EachOutcomeHasItsTextAndColour) {
    struct Case {
        Outcome outcome;
        const char* text;
        bool alarming;
    };
    const std::vector<Case> cases = {
        {Outcome::queued, "Not attempted", false}, {Outcome::moving, "Move unconfirmed", true},
        {Outcome::moved, "Moved to Trash", false}, {Outcome::failed, "Move failed", true},
        {Outcome::skipped, "Not attempted", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skarbo::resultText(c.outcome), c.text) << skarbo::storedString(c.outcome);
        EXPECT_EQ(skarbo::isAlarmingResult(c.outcome), c.alarming) << skarbo::storedString(c.outcome);
    }
}

// Takes the match before the outcome, whereas historyItem wants the outcome first; the call below
// swaps them.
Item item(std::string path, Kind kind, Match match, Outcome outcome) {
    return skarbo::testing::historyItem(std::move(path), kind, outcome, match);
}

// Two frops: "Café Nöir", whose bundle and group items do not hold its identifier,
// and "Zed", without one, whose items were found by name and app group.
std::vector<FropHistoryEntry> sampleEntries() {
    FropHistoryEntry noir;
    noir.date = 700000000;
    noir.appName = "Café Nöir";
    noir.bundleIdentifier = "org.dark.roast";
    Item bundle = item("/home/ada/Applications/Café Nöir.app", Kind::application, Match::bundle, Outcome::moved);
    // The name in the Trash differs from the bundle's own, so a query for "espresso" can match
    // through the trash path alone.
    bundle.trashPath = "/home/ada/.local/share/Trash/files/Espresso.app";
    Item support = item("/home/ada/Library/Application Support/org.dark.roast", Kind::support, Match::bundle,
                        Outcome::failed);
    // Holds words found nowhere else in the samples: the query "Disk quota" must find nothing,
    // which shows that error messages are not searched.
    support.errorMessage = "“org.dark.roast” could not be moved to the Trash: Disk quota exceeded";
    noir.items = {bundle, support,
                  item("/home/ada/Library/Caches/org.dark.roast", Kind::caches, Match::bundle, Outcome::moved),
                  item("/home/ada/Library/Saved Application State/org.dark.roast.savedState", Kind::savedState,
                       Match::bundle, Outcome::moving),
                  item("/home/ada/Library/Group Containers/group.beans", Kind::sharedContainer, Match::sharedGroup,
                       Outcome::skipped)};

    FropHistoryEntry zed;
    zed.date = 600000000;
    zed.appName = "Zed";
    zed.items = {item("/home/ada/Library/Caches/Zed", Kind::caches, Match::name, Outcome::moved),
                 item("/home/ada/Library/Logs/Zed", Kind::logs, Match::name, Outcome::queued),
                 item("/home/ada/Library/Application Scripts/group.beans", Kind::scripts, Match::sharedGroup,
                      Outcome::moved)};
    // Newest first, by date. The tests index the entries by this position, and the expected
    // results list them in the same order.
    return {noir, zed};
}

// A match on the app name or bundle identifier keeps the entry with all its items. Otherwise only
// the items that match themselves stay, and an entry left with none is dropped.
TEST(HistorySearchTest, KeepsWholeEntriesMatchingItemsOrNothing) {
    const auto entries = sampleEntries();
    const auto& noir = entries[0].items;
    const auto& zed = entries[1].items;
    struct Kept {
        std::string appName;
        std::vector<Item> items;
    };
    struct Case {
        const char* name;
        std::string query;
        std::vector<Kept> expected;
    };
    // "DARK.roast" expects all five items of the first entry, though the paths of its bundle and
    // group items lack that text: the identifier matched, so nothing is narrowed. "cache" matches
    // neither name nor identifier, so each entry keeps just its caches item.
    const std::vector<Case> cases = {
        {"empty", "", {{"Café Nöir", noir}, {"Zed", zed}}},
        {"white space and line breaks only", " \t\n \r\n ", {{"Café Nöir", noir}, {"Zed", zed}}},
        {"Unicode white space and line separators only", "\u00a0\u2028 \u3000", {{"Café Nöir", noir}, {"Zed", zed}}},
        {"app name in another case, without accents", "  cafe NOIR\n", {{"Café Nöir", noir}}},
        {"app name with accents the name lacks", "zéd", {{"Zed", zed}}},
        {"bundle identifier", "DARK.roast", {{"Café Nöir", noir}}},
        {"one path", "/home/ada/Library/Logs/Zed", {{"Zed", {zed[1]}}}},
        {"a trash path", "Trash/files/espresso", {{"Café Nöir", {noir[0]}}}},
        {"kind label and path", "cache", {{"Café Nöir", {noir[2]}}, {"Zed", {zed[0]}}}},
        // No path holds "saved state" with a space: only the kind label does.
        {"kind label only", "saved state", {{"Café Nöir", {noir[3]}}}},
        {"match note", "shared app", {{"Café Nöir", {noir[4]}}, {"Zed", {zed[2]}}}},
        {"match note of name matches", "Name match", {{"Zed", {zed[0], zed[1]}}}},
        {"an error message", "Disk quota", {}},
        {"a result text", "Moved to Trash", {}},
        {"an outcome", "moving", {}},
        {"the stored string of a match", "sharedGroup", {}},
        {"nothing like it", "Photoshop", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = searchHistory(entries, c.query);
        // Has to be an ASSERT: the loop indexes the expected list by the position in the found
        // one, and would read past its end if more entries came back.
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].appName, c.expected[i].appName);
            EXPECT_EQ(found[i].items, c.expected[i].items) << found[i].appName;
            // Only the items are narrowed: the rest of the entry is kept.
            const auto& original = found[i].appName == "Zed" ? entries[1] : entries[0];
            EXPECT_EQ(found[i].id, original.id);
            EXPECT_EQ(found[i].date, original.date);
            EXPECT_EQ(found[i].bundleIdentifier, original.bundleIdentifier);
        }
    }
}

// The prepared search keeps exactly the entries the search of whole entries
// keeps, for plain texts (searched byte for byte) and others alike: names
// and paths in other cases, with accents, letters that fold to two, control
// characters and a zero byte.
TEST(HistorySearchTest, PreparedKeysKeepWhatTheSearchKeeps) {
    auto entries = sampleEntries();
    FropHistoryEntry mixed;
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it. The zero byte is appended as a string of its own, since
    // construction from a character pointer stops at the first zero.
    mixed.appName = std::string("Stra\xc3\x9f" "e Tools\x01 ") + std::string(1, '\0') + "Zero";
    mixed.bundleIdentifier = "ORG.Example.ÉTÉ";
    Item upper = item("/HOME/ADA/LIBRARY/CACHES/UPPER", Kind::caches, Match::bundle, Outcome::moved);
    upper.trashPath = "/home/ada/.local/share/Trash/files/Ωmega\tTab";
    // Full-width letters, to be searched for both as they are and as plain "full".
    mixed.items = {upper, item("/home/ada/Été/ｆｕｌｌ", Kind::data, Match::name, Outcome::moved)};
    entries.push_back(mixed);
    // An entry in ASCII only, beside the mixed one.
    FropHistoryEntry plain;
    plain.appName = "Plain Old App";
    plain.items = {item("/home/ada/Library/Preferences/plain.plist", Kind::preferences, Match::bundle, Outcome::moved)};
    entries.push_back(plain);

    // Many texts come in several spellings, such as "strasse", "STRASSE" and "straße", so that
    // folding is exercised on the query as well as on the entry. Some are meant to match nothing,
    // as agreement on a miss counts too.
    const std::vector<std::string> queries = {
        "", " \n ", "cafe", "CAFÉ", "noir", "Nöir", "zed", "ZÉD", "dark.ROAST", "trash/files/", "espresso", "cache",
        "caches/upper", "saved state", "shared app", "name match", "Disk quota", "strasse", "STRASSE", "straße", "ss",
        "ß", "tools", "zero", "e tools", "ete", "été", "org.example.e", "ωmega", "OMEGA", "\ttab", "tab", "full", "ｆｕｌｌ",
        "/home/ada/", "plist", "p", "PLAIN OLD", "old app", "Application", "a", "~", "photoshop",
    };
    for (const auto& query : queries) {
        // Prepared once for each query and then used on all the entries, so a result must not
        // depend on the entry tried before.
        const skarbo::HistoryQuery prepared(query);
        for (const auto& entry : entries) {
            SCOPED_TRACE("query \"" + query + "\", entry " + entry.appName);
            // searchHistory gets a list of one entry, so a result that is not empty means that
            // this very entry was kept. Which items it kept is not compared here.
            EXPECT_EQ(prepared.keeps(skarbo::searchKeyOf(entry)), !searchHistory({entry}, query).empty());
        }
    }
}

}  // namespace
