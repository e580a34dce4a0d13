// Location rules expanded from an identity, whatever the format: the order
// the search probes them in, and the host-specific rows with the folder
// entries they are matched against.
#include "engine/search/location_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// A made-up format whose folders are unlike the bundle's, with rows of each
// part interleaved and a host-specific row for names as well as for the
// identifier, both in one folder.
constexpr LocationRule kRules[] = {
    {IdentityPart::name, "config", "", Kind::preferences},
    {IdentityPart::identifier, "data", "", Kind::support},
    {IdentityPart::name, "cache", ".d", Kind::caches},
    {IdentityPart::name, "machines", ".conf", Kind::preferences, EntryForm::hostSpecific},
    {IdentityPart::identifier, "machines", ".conf", Kind::preferences, EntryForm::hostSpecific},
    {IdentityPart::group, "shared", "", Kind::sharedContainer},
};

const std::string kUuid = "0123ABCD-4567-89AB-CDEF-0123456789AB";

TEST(LocationRules, EachValueTakesTheRowsOfItsPartInTableOrder) {
    const AppIdentity identity{"org.example.tool", {"Tool", "tool-bin"}, {"group.a", "group.b"}};
    // Sorted, as they are listed.
    const FolderEntries entries = {{"machines",
                                    {"Tool." + kUuid + ".conf", "Tool." + kUuid + ".conf.bak", "Tool.laptop.conf",
                                     "org.example.tool." + kUuid + ".conf", "tool-bin." + kUuid + ".CONF"}}};

    EXPECT_THAT(expand(kRules, IdentityPart::name, identity, entries),
                ElementsAre(Location{"config", "Tool", Kind::preferences, Match::name, "Tool"},
                            Location{"cache", "Tool.d", Kind::caches, Match::name, "Tool"},
                            Location{"machines", "Tool." + kUuid + ".conf", Kind::preferences, Match::name, "Tool"},
                            Location{"config", "tool-bin", Kind::preferences, Match::name, "tool-bin"},
                            Location{"cache", "tool-bin.d", Kind::caches, Match::name, "tool-bin"}));
    EXPECT_THAT(expand(kRules, IdentityPart::identifier, identity, entries),
                ElementsAre(Location{"data", "org.example.tool", Kind::support, Match::bundle, "org.example.tool"},
                            Location{"machines", "org.example.tool." + kUuid + ".conf", Kind::preferences,
                                     Match::bundle, "org.example.tool"}));
    EXPECT_THAT(expand(kRules, IdentityPart::group, identity, entries),
                ElementsAre(Location{"shared", "group.a", Kind::sharedContainer, Match::sharedGroup, "group.a"},
                            Location{"shared", "group.b", Kind::sharedContainer, Match::sharedGroup, "group.b"}));

    // A part the identity lacks builds nothing; host-specific rows whose
    // folder was not listed build nothing either.
    const AppIdentity nameOnly{std::nullopt, {"Tool"}, {}};
    EXPECT_THAT(expand(kRules, IdentityPart::identifier, nameOnly, entries), IsEmpty());
    EXPECT_THAT(expand(kRules, IdentityPart::group, nameOnly, entries), IsEmpty());
    EXPECT_THAT(expand(kRules, IdentityPart::name, nameOnly, {}),
                ElementsAre(Location{"config", "Tool", Kind::preferences, Match::name, "Tool"},
                            Location{"cache", "Tool.d", Kind::caches, Match::name, "Tool"}));
}

TEST(LocationRules, HostSpecificFoldersAreListedOnlyForThePartsTheIdentityHas) {
    testing::TempDir root;
    for (const char* name : {"b.conf", "a.conf", "c"}) testing::writeFile(root / ("machines/" + std::string(name)), "");

    // Two rows share the folder: it is listed once, sorted.
    EXPECT_EQ(listHostSpecificFolders(kRules, root.path(), {"org.example.tool", {"Tool"}, {}}),
              (FolderEntries{{"machines", {"a.conf", "b.conf", "c"}}}));
    // Groups alone reach no host-specific row: nothing is read.
    EXPECT_THAT(listHostSpecificFolders(kRules, root.path(), {std::nullopt, {}, {"group.a"}}), IsEmpty());
    // A folder that cannot be listed has no entries.
    testing::TempDir bare;
    EXPECT_EQ(listHostSpecificFolders(kRules, bare.path(), {std::nullopt, {"Tool"}, {}}),
              (FolderEntries{{"machines", {}}}));
}

}  // namespace
}  // namespace skarbo
