// The app-group reader: the groups of a bundle's signed executable, which
// give the rows of the shared group containers and scripts, and the
// executables that give none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scan_fixture.h"
#include "support/fixtures.h"
#include "support/macho_builder.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::kId;
using testing::makeBundle;
using testing::makeSymlink;
using testing::ScopedEnv;
using testing::TempHome;
using testing::writeSizedFile;

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// Gives these tests a suite name of their own; bundle(), entry(), item(), appItem() and scanner
// come from ScanTest.
class AppGroupReaderTest : public testing::ScanTest {};

// Valid groups out of order, one twice, one equal to the identifier, and two
// that fail the identifier test.
const std::vector<std::string> kSignedGroups = {
    "group.org.example.b", "org.example.foo", "Z9.group",           "bad/group",
    "group.org.example.a", "bad_group",       "0digit.group",       "group.org.example.a",
};

// One signed executable layout. The bytes come from a function called in the test body, so an
// image is built only for the instance that runs; the label becomes the test's name.
struct Executable {
    const char* what;
    std::function<std::string()> bytes;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in that base twice.
class AppGroupRowTest : public AppGroupReaderTest, public ::testing::WithParamInterface<Executable> {};

TEST_P(AppGroupRowTest, SignedGroupsGiveContainerAndScriptsRows) {
    const std::string app = bundle();
    testing::writeExecutable(app, "Foo", GetParam().bytes());
    // Entries exist for the two malformed groups as well. Their absence from the result then
    // proves that the identifier test refused them, not that nothing was there to find.
    for (const char* group : {"0digit.group", "Z9.group", "group.org.example.a", "group.org.example.b",
                              "org.example.foo", "bad_group", "bad/group"}) {
        entry(std::string("Group Containers/") + group);
        // The false makes this entry a plain file instead of a folder, and the expected item below
        // has to say the same.
        entry(std::string("Application Scripts/") + group, false);
    }
    // An entry of the bundle's name, there to show that the group rows come after the name rows.
    entry("Caches/Foo");

    // The scripts entry of org.example.foo is expected once, as a bundle match, because the
    // identifier rows run before the groups and claim it first.
    std::vector<ReviewItem> expected = {
        appItem(app),
        item("Application Scripts/org.example.foo", Kind::scripts, Match::bundle, false),
        item("Caches/Foo", Kind::caches, Match::name),
    };
    // Byte order, not the order of signing: '0' sorts before 'Z', 'Z' before 'g', and 'g' before
    // the 'o' of org.example.foo. The group that was signed twice appears once.
    for (const char* group : {"0digit.group", "Z9.group", "group.org.example.a", "group.org.example.b"}) {
        // Within a group the container precedes the scripts.
        expected.push_back(item(std::string("Group Containers/") + group, Kind::sharedContainer, Match::sharedGroup));
        expected.push_back(
            item(std::string("Application Scripts/") + group, Kind::scripts, Match::sharedGroup, false));
    }
    // Its scripts folder was already found through the identifier.
    expected.push_back(item("Group Containers/org.example.foo", Kind::sharedContainer, Match::sharedGroup));
    EXPECT_THAT(scanner.scan(app).items, ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Executables, AppGroupRowTest,
    ::testing::Values(
        Executable{"thin_arm64",
                   [] { return testing::buildMachO(testing::Arch::arm64, true,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"thin_x86_64",
                   [] { return testing::buildMachO(testing::Arch::x86_64, true,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"thin_i386",
                   [] { return testing::buildMachO(testing::Arch::i386, false,
                                                   testing::appGroupEntitlements(kSignedGroups)); }},
        Executable{"fat_prefers_arm64",
                   [] {
                       // The x86_64 slice comes first in the file but is signed with a group that
                       // has no entry in the Library. If the reader took the first slice, all
                       // expected group rows would be missing.
                       return testing::buildFat(
                           {{testing::Arch::x86_64,
                             testing::buildMachO(testing::Arch::x86_64, true,
                                                 testing::appGroupEntitlements({"group.other.slice"}))},
                            {testing::Arch::arm64,
                             testing::buildMachO(testing::Arch::arm64, true,
                                                 testing::appGroupEntitlements(kSignedGroups))}});
                   }},
        Executable{"fat64", [] {
                       // The trailing true selects the fat64 form. Its single slice is x86_64, so
                       // the reader must also accept a fat file that has no arm64 slice.
                       return testing::buildFat({{testing::Arch::x86_64,
                                                  testing::buildMachO(testing::Arch::x86_64, true,
                                                                      testing::appGroupEntitlements(kSignedGroups))}},
                                                true);
                   }}),
    [](const auto& param) { return std::string(param.param.what); });

struct NoGroups {
    const char* what;
    // Varies by case because some of them differ only in the CFBundleExecutable value, or in
    // leaving it out.
    testing::PlistDict info;
    // Puts the executable in place, given the bundle and a folder outside it.
    std::function<void(const std::string& bundle, const std::string& outside)> prepare;
};

TEST_F(AppGroupReaderTest, ExecutablesThatYieldNoGroups) {
    // Good bytes carrying a valid group. A case that uses them can only come out empty because of
    // where the file lies or how the bundle names it.
    const std::string signedBytes =
        testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({"group.org.example.a"}));
    const auto info = [](const std::optional<std::string>& executable) {
        testing::PlistDict dict = {{"CFBundlePackageType", "APPL"}, {"CFBundleName", "Foo"},
                                   {"CFBundleIdentifier", kId}};
        // With nullopt the key is left out altogether, which is not the same as an empty value.
        if (executable) dict.emplace_back("CFBundleExecutable", *executable);
        return dict;
    };
    // The first three cases spoil the signature or its entitlements; the others keep good bytes
    // and spoil the way to them. For "../x" the bytes lie at Contents/x, exactly where joining the
    // name to Contents/MacOS would lead. Without an executable key they lie under the name Foo, so
    // falling back on the bundle's name would find them.
    const std::vector<NoGroups> cases = {
        {"signature without entitlements", info("Foo"),
         [](const std::string& b, const std::string&) {
             // The nullopt leaves a signature in place that holds no entitlements.
             testing::writeExecutable(b, "Foo", testing::buildMachO(testing::Arch::arm64, true, std::nullopt));
         }},
        {"no signature", info("Foo"),
         [&](const std::string& b, const std::string&) {
             // The entitlements are passed as usual, but with codeSignature off there is no
             // signature to read them from.
             testing::writeExecutable(
                 b, "Foo",
                 testing::buildMachO(testing::Arch::arm64, true, testing::appGroupEntitlements({"group.org.example.a"}),
                                     {.codeSignature = false}));
         }},
        {"groups as one string", info("Foo"),
         [](const std::string& b, const std::string&) {
             // The value is a bare string where the key normally holds an array; it must not be
             // taken as a list of one.
             testing::writeExecutable(
                 b, "Foo",
                 testing::buildMachO(testing::Arch::arm64, true,
                                     testing::entitlementsPlist({{testing::appGroupsEntitlement,
                                                                  "group.org.example.a"}})));
         }},
        {"executable links out of the bundle", info("Foo"),
         [&](const std::string& b, const std::string& outside) {
             // The target is readable and properly signed, so only its place outside the bundle
             // can rule it out.
             testing::writeFile(outside + "/Foo", signedBytes);
             makeSymlink(outside + "/Foo", b + "/Contents/MacOS/Foo");
         }},
        {"executable named ../x", info("../x"),
         [&](const std::string& b, const std::string&) { testing::writeFile(b + "/Contents/x", signedBytes); }},
        {"executable named ..", info(".."),
         [&](const std::string& b, const std::string&) { testing::writeExecutable(b, "Foo", signedBytes); }},
        {"no executable key", info(std::nullopt),
         [&](const std::string& b, const std::string&) { testing::writeExecutable(b, "Foo", signedBytes); }},
        {"executable is a folder", info("Foo"),
         [&](const std::string& b, const std::string&) {
             // Writing Foo/Foo turns Contents/MacOS/Foo, the path the Info.plist names, into a
             // folder.
             testing::writeExecutable(b, "Foo/Foo", signedBytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new home and outside folder for each case, so no case sees what an earlier one left
        // behind.
        TempHome other;
        testing::TempDir outside;
        ScopedEnv otherXdg("XDG_DATA_HOME", other / ".local/share");
        const UninstallScanner otherScanner(other.path(), other / "Own.app");
        const std::string app = makeBundle(other / "Applications", "Foo.app", c.info);
        c.prepare(app, outside.path());
        // Both places a group could lead to are filled. A group read by mistake would therefore
        // show up as an extra item.
        writeSizedFile(other / "Library/Group Containers/group.org.example.a/data", 1);
        writeSizedFile(other / "Library/Application Scripts/group.org.example.a/data", 1);
        const auto items = otherScanner.scan(app).items;
        // Asks the reader directly as well, since an empty review alone could also mean that
        // groups were read but their rows were not found.
        EXPECT_TRUE(otherScanner.appGroups(app).empty());
        // Fatal because items[0] follows; a failure here also ends the loop, leaving later cases
        // unchecked.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, Kind::application);
    }
}

TEST_F(AppGroupReaderTest, ExecutableLinkedInsideTheBundleIsRead) {
    const std::string app = bundle();
    testing::writeFile(app + "/Contents/Resources/real",
                       testing::buildMachO(testing::Arch::arm64, true,
                                           testing::appGroupEntitlements({"group.org.example.a"})));
    // The link is relative to Contents/MacOS and resolves to Contents/Resources/real. Being a link
    // is not what disqualifies an executable; leaving the bundle is.
    makeSymlink("../Resources/real", app + "/Contents/MacOS/Foo");
    entry("Group Containers/group.org.example.a");
    EXPECT_THAT(scanner.scan(app).items,
                ElementsAre(appItem(app), item("Group Containers/group.org.example.a", Kind::sharedContainer,
                                               Match::sharedGroup)));
}

}  // namespace
}  // namespace skarbo
