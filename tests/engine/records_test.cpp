/*
 * Pins down the values that describe what a scan found: file stamps and their JSON form, the
 * stored strings for kinds and matches, size totals with their labels, and error texts. The JSON
 * tests take a stamp to text and back, then try the limits of each field and input that must be
 * refused. The capture tests make real files, folders and links, and compare stamps taken before
 * and after a change. Apart from constants and a small item builder the tests share nothing, so
 * they do not depend on the order they run in.
 */
#include "engine/records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/text/format.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using nlohmann::json;
using testing::makeFolders;
using testing::makeSymlink;
using testing::ScopedImmutable;
using testing::TempDir;
using testing::writeFile;

// The file type part of a POSIX mode in decimal, without permission bits: 16384 is octal 040000,
// 32768 is 0100000 and 40960 is 0120000. The capture tests compare for equality, so a stamp's kind
// must have the permissions removed.
constexpr std::uint16_t kFolder = 16384;
constexpr std::uint16_t kRegular = 32768;
constexpr std::uint16_t kLink = 40960;

// ---- FileStamp JSON form ----

TEST(FileStampJson, ExtremeValuesSurviveTextRoundTrip) {
    // Each value strains its type: the device is negative, and the inode is too large for a signed
    // 64-bit integer and would lose digits as a double.
    const FileStamp stamp{-1, std::numeric_limits<std::uint64_t>::max(), kLink,
                          std::numeric_limits<std::uint32_t>::max()};
    const json encoded = toJson(stamp);
    EXPECT_EQ(encoded.at("device"), -1);
    EXPECT_TRUE(encoded.at("inode").is_number_unsigned());
    EXPECT_EQ(encoded.at("inode").get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());

    const std::string text = encoded.dump();
    // dump() without an indent writes no space after the colon, so the searched text has none
    // either. The device must stay -1 and not turn into 4294967295.
    EXPECT_NE(text.find("\"device\":-1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"inode\":18446744073709551615"), std::string::npos) << text;

    // Decoding starts from the parsed text, not from the encoded object, so number types picked by
    // the parser are covered too.
    const auto decoded = fileStampFromJson(json::parse(text));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, stamp);
}

TEST(FileStampJson, RangeLimitsOfEachFieldRead) {
    const auto decoded = fileStampFromJson(json::parse(
        R"({"device": -2147483648, "inode": 0, "kind": 65535, "flags": 4294967295})"));
    ASSERT_TRUE(decoded.has_value());
    // The limits themselves are accepted; the table of refused input below holds the values one
    // step beyond them. A kind need not be one of the three constants above: 65535 and 0 both
    // read.
    EXPECT_EQ(*decoded, (FileStamp{std::numeric_limits<std::int32_t>::min(), 0, 65535, 0xFFFFFFFFu}));

    const auto top = fileStampFromJson(json::parse(R"({"device": 2147483647, "inode": 1, "kind": 0, "flags": 0})"));
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->device, std::numeric_limits<std::int32_t>::max());
}

TEST(FileStampJson, ExtraKeysAreIgnored) {
    const auto decoded = fileStampFromJson(
        json::parse(R"({"device": 3, "inode": 4, "kind": 16384, "flags": 0, "path": "/x", "extra": [1, 2]})"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, (FileStamp{3, 4, kFolder, 0}));
}

// One refused document: `what` becomes part of the test's name, `text` is the JSON given to the
// reader.
struct BadStamp {
    const char* what;
    const char* text;
};

class FileStampJsonRejects : public ::testing::TestWithParam<BadStamp> {};

// The text of each case is valid JSON, so json::parse succeeds and the refusal has to come from
// fileStampFromJson, as an empty result and not an exception.
TEST_P(FileStampJsonRejects, Malformed) {
    EXPECT_FALSE(fileStampFromJson(json::parse(GetParam().text)).has_value()) << GetParam().text;
}

// Each object here has one field missing or wrong and the rest valid, so the refusal can only be
// due to that field. Types are strict: 16384.0 is a whole number but parses as a float. Ranges
// must be checked before narrowing: 65536 cut to 16 bits would become 0, and a kind of -1 would
// become 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStampJsonRejects,
    ::testing::Values(
        BadStamp{"missing device", R"({"inode": 1, "kind": 16384, "flags": 0})"},
        BadStamp{"missing inode", R"({"device": 1, "kind": 16384, "flags": 0})"},
        BadStamp{"missing kind", R"({"device": 1, "inode": 1, "flags": 0})"},
        BadStamp{"missing flags", R"({"device": 1, "inode": 1, "kind": 16384})"},
        BadStamp{"float kind", R"({"device": 1, "inode": 1, "kind": 16384.0, "flags": 0})"},
        BadStamp{"float inode", R"({"device": 1, "inode": 1.5, "kind": 16384, "flags": 0})"},
        BadStamp{"string device", R"({"device": "1", "inode": 1, "kind": 16384, "flags": 0})"},
        BadStamp{"boolean flags", R"({"device": 1, "inode": 1, "kind": 16384, "flags": true})"},
        BadStamp{"null inode", R"({"device": 1, "inode": null, "kind": 16384, "flags": 0})"},
        BadStamp{"device above int32", R"({"device": 2147483648, "inode": 1, "kind": 16384, "flags": 0})"},
        BadStamp{"device below int32", R"({"device": -2147483649, "inode": 1, "kind": 16384, "flags": 0})"},
        BadStamp{"kind above uint16", R"({"device": 1, "inode": 1, "kind": 65536, "flags": 0})"},
        BadStamp{"negative kind", R"({"device": 1, "inode": 1, "kind": -1, "flags": 0})"},
        BadStamp{"flags above uint32", R"({"device": 1, "inode": 1, "kind": 16384, "flags": 4294967296})"},
        BadStamp{"negative flags", R"({"device": 1, "inode": 1, "kind": 16384, "flags": -1})"},
        BadStamp{"negative inode", R"({"device": 1, "inode": -1, "kind": 16384, "flags": 0})"},
        BadStamp{"not an object", R"([1, 1, 16384, 0])"}),
    [](const auto& param) {
        // GoogleTest does not accept spaces in parameter names and needs each name to be unique,
        // so "float kind" becomes "float_kind" and the labels must stay distinct.
        std::string name = param.param.what;
        for (auto& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// ---- Kind and match stored strings ----

TEST(StoredStrings, EveryKindAndMatchHasItsExactStringAndReadsBack) {
    // Written out by hand, so a new kind is covered only once a row is added here. Caches and
    // Cache are two different kinds, as are their strings.
    const std::vector<std::pair<ReviewItem::Kind, std::string>> kinds = {
        {ReviewItem::Kind::application, "Application"},
        {ReviewItem::Kind::support, "Support"},
        {ReviewItem::Kind::preferences, "Preferences"},
        {ReviewItem::Kind::caches, "Caches"},
        {ReviewItem::Kind::savedState, "Saved State"},
        {ReviewItem::Kind::container, "Container"},
        {ReviewItem::Kind::sharedContainer, "Shared Container"},
        {ReviewItem::Kind::scripts, "Scripts"},
        {ReviewItem::Kind::logs, "Logs"},
        {ReviewItem::Kind::webData, "Web Data"},
        {ReviewItem::Kind::settings, "Settings"},
        {ReviewItem::Kind::data, "Data"},
        {ReviewItem::Kind::cache, "Cache"},
        {ReviewItem::Kind::state, "State"},
        {ReviewItem::Kind::menuEntry, "Menu Entry"},
        {ReviewItem::Kind::autostartEntry, "Autostart Entry"},
        {ReviewItem::Kind::icon, "Icon"},
        {ReviewItem::Kind::mimeType, "MIME Type"},
        {ReviewItem::Kind::thumbnail, "Thumbnail"},
        {ReviewItem::Kind::portableData, "Portable Data"},
    };
    // Both directions are checked against the same row, so changing a string on only one side
    // fails.
    for (const auto& [kind, text] : kinds) {
        EXPECT_EQ(storedString(kind), text);
        EXPECT_EQ(kindFromStoredString(text), kind) << text;
    }
    // The third column is the note for a match. A bundle match has none, which is an empty
    // optional and not an empty string.
    const std::vector<std::tuple<ReviewItem::Match, std::string, std::optional<std::string_view>>> matches = {
        {ReviewItem::Match::bundle, "bundle", std::nullopt},
        {ReviewItem::Match::name, "name", "Name match"},
        {ReviewItem::Match::sharedGroup, "sharedGroup", "Shared app group"},
    };
    for (const auto& [match, text, note] : matches) {
        EXPECT_EQ(storedString(match), text);
        EXPECT_EQ(matchFromStoredString(text), match) << text;
        EXPECT_EQ(matchNote(match), note) << text;
    }
}

// The last case passes its length explicitly: the 11 characters of "Saved State", a null character
// and an x make 13. A comparison that stopped at the null would wrongly accept it.
TEST(StoredStrings, ReadingIsExactAndCaseSensitive) {
    for (const char* text : {"saved state", "SAVED STATE", "Saved state", "Saved State ", " Saved State", "SavedState",
                             "savedState", "", "Saved State\n"})
        EXPECT_FALSE(kindFromStoredString(text).has_value()) << '"' << text << '"';
    // "Name match" is the note for a name match, not its stored string, so it must not read back.
    for (const char* text : {"Bundle", "NAME", "sharedgroup", "shared group", "Name match", "", "bundle "})
        EXPECT_FALSE(matchFromStoredString(text).has_value()) << '"' << text << '"';
    // A string that only starts like a stored one is not it.
    EXPECT_FALSE(kindFromStoredString(std::string_view("Saved State\0x", 13)).has_value());
}

// ---- Size label ----

ReviewItem sized(std::int64_t bytes, bool partial = false) {
    // Sets only the two fields that size totals are built from.
    ReviewItem item;
    item.bytes = bytes;
    item.sizeIsPartial = partial;
    return item;
}

TEST(SizeLabel, EmptyIsZeroWithoutPrefix) { EXPECT_EQ(ReviewItem::sizeLabel({}), "Zero KB"); }

TEST(SizeLabel, SumsAllItemsAndMarksAnyPartialAsLowerBound) {
    // Taking the expected text from the formatter keeps this test about the sum, 1000 + 234, and
    // the prefix. The escaped bytes in the prefix are the UTF-8 form of the greater-than-or-equal
    // sign.
    const std::string whole = host::formatByteCount(1234);
    EXPECT_EQ(ReviewItem::sizeLabel({sized(1000), sized(234)}), whole);
    EXPECT_EQ(ReviewItem::sizeLabel({sized(1000), sized(234, true)}), "\xE2\x89\xA5 " + whole);
    EXPECT_EQ(ReviewItem::sizeLabel({sized(1000, true), sized(0), sized(234)}), "\xE2\x89\xA5 " + whole);
    // A partial item of zero bytes still makes the total a lower bound.
    EXPECT_EQ(ReviewItem::sizeLabel({sized(0, true)}), "\xE2\x89\xA5 Zero KB");
}

TEST(SizeLabel, HugeTotalsSaturateAndBecomeALowerBound) {
    // No item below is marked partial, so a partial total can only come from the sum passing this
    // value. In the last case max / 2 + 1 is 2^62, and twice that is 2^63, one more than max. In
    // the third the sum passes max at the second item, and the 5 after it must neither wrap the
    // total nor clear the mark.
    const auto max = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::vector<ReviewItem> items;
        SizeTotal total;
    } cases[] = {
        {{sized(max), sized(max)}, {max, true}},
        {{sized(max - 1), sized(1)}, {max, false}},  // exactly the largest value is still exact
        {{sized(max - 1), sized(2), sized(5)}, {max, true}},
        {{sized(max / 2 + 1), sized(max / 2 + 1)}, {max, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReviewItem::totalSize(c.items), c.total);
        // Every total here is max, so the labels differ only in the prefix.
        EXPECT_EQ(ReviewItem::sizeLabel(c.items),
                  (c.total.partial ? "\xE2\x89\xA5 " : "") + host::formatByteCount(max));
    }
}

// ---- Capturing stamps ----

TEST(FileStampCapture, KindIsTheObjectsOwnTypeAndLinksAreNotFollowed) {
    TempDir dir;
    writeFile(dir / "file", "x");
    makeFolders(dir / "folder");
    makeSymlink(dir / "folder", dir / "link to folder");
    // The target is never created. Following the link would find nothing, so a stamp for it shows
    // that the link itself was read.
    makeSymlink(dir / "nowhere", dir / "dangling");

    EXPECT_EQ(FileStamp::capture(dir / "file")->kind, kRegular);
    EXPECT_EQ(FileStamp::capture(dir / "folder")->kind, kFolder);
    EXPECT_EQ(FileStamp::capture(dir / "link to folder")->kind, kLink);
    ASSERT_TRUE(FileStamp::capture(dir / "dangling").has_value());
    EXPECT_EQ(FileStamp::capture(dir / "dangling")->kind, kLink);
    // A second sign that links are not followed: link and folder are separate objects with
    // separate inodes.
    EXPECT_NE(FileStamp::capture(dir / "link to folder")->inode, FileStamp::capture(dir / "folder")->inode);
}

TEST(FileStampCapture, NothingForMissingOrUnusablePaths) {
    TempDir dir;
    writeFile(dir / "file", "x");
    // Failure is an empty result in each of these cases, not an exception.
    EXPECT_FALSE(FileStamp::capture(dir / "missing").has_value());
    EXPECT_FALSE(FileStamp::capture(dir / "file/below a file").has_value());  // ENOTDIR
    EXPECT_FALSE(FileStamp::capture("").has_value());
    // The path holds a null character after the name of an existing file. Passed on as a C string
    // it would end there and stamp that file, so it has to be refused.
    EXPECT_FALSE(FileStamp::capture(std::string(dir / "file") + std::string(1, '\0') + "x").has_value());
}

TEST(FileStampCapture, ReplacedFileGetsANewInodeOnTheSameDevice) {
    TempDir dir;
    writeFile(dir / "prefs.plist", "old");
    const auto before = FileStamp::capture(dir / "prefs.plist");
    // Keep the old file alive elsewhere so its inode cannot be reused at once.
    std::filesystem::rename(dir / "prefs.plist", dir / "old.plist");
    writeFile(dir / "prefs.plist", "new");
    const auto after = FileStamp::capture(dir / "prefs.plist");
    // Both stamps must exist before the comparisons below dereference them.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->device, after->device);
    EXPECT_EQ(before->kind, after->kind);
    EXPECT_EQ(before->flags, after->flags);
    // Device, kind and flags are equal, so the inode alone tells the new file from the old one at
    // the same path.
    EXPECT_NE(before->inode, after->inode);
    EXPECT_NE(*before, *after);
}

TEST(FileStampCapture, SettingAFlagChangesTheStamp) {
    TempDir dir;
    makeFolders(dir / "item");
    const auto before = FileStamp::capture(dir / "item");
    ASSERT_TRUE(before.has_value());
    {
        // The folder is immutable only inside this block, which lets the stamp be compared before,
        // during and after.
        ScopedImmutable immutable(dir / "item");
        // GTEST_SKIP leaves the whole test, so the check after the block is skipped as well.
        if (!immutable.applied()) GTEST_SKIP() << "the file system cannot mark folders immutable";
        const auto flagged = FileStamp::capture(dir / "item");
        ASSERT_TRUE(flagged.has_value());
        EXPECT_NE(flagged->flags & 0x00080000u, 0u);
        EXPECT_NE(*flagged, *before);
        // It is still the same folder, so the difference comes from its flags and not from a
        // replacement.
        EXPECT_EQ(flagged->inode, before->inode);
    }
    // Once the flag is gone the stamp must equal the first one again. Comparing the optionals also
    // fails if this capture finds nothing.
    EXPECT_EQ(FileStamp::capture(dir / "item"), before);
}

// ---- Errors ----

TEST(UninstallErrorMessages, EachCaseHasItsFixedTextAndComparesByCase) {
    using Case = UninstallError::Case;
    // what() returns a C string, so STREQ compares the characters and not the pointers.
    EXPECT_STREQ(UninstallError(Case::invalidApplication).what(), "Skarbo needs an application bundle.");
    EXPECT_STREQ(UninstallError(Case::protectedApplication).what(),
                 "This application is managed by the system or is Skarbo itself.");
    EXPECT_STREQ(UninstallError(Case::changedItem).what(),
                 "This item changed after the scan. Scan the app again to review it.");
    EXPECT_EQ(UninstallError(Case::changedItem).message(), UninstallError(Case::changedItem).what());
    // Two separately built errors are equal when their cases are.
    EXPECT_EQ(UninstallError(Case::changedItem), UninstallError(Case::changedItem));
    EXPECT_FALSE(UninstallError(Case::changedItem) == UninstallError(Case::invalidApplication));
}

}  // namespace
}  // namespace skarbo
