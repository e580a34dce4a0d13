/*
 * Holds the stored JSON form of a history entry to fixed rules in both directions. Encoding must
 * give the exact bytes of a shared sample, and decoding must give an equal entry from those bytes
 * or from a looser hand-written spelling. The decoder is lenient about key order, unknown keys,
 * null optionals and an unknown format, but a wrong type, an out-of-range number or an unknown
 * outcome, kind or match makes it return nothing for the whole entry. The parameterised rejections
 * spoil the sample in one place at a time, so a failure points at one rule.
 */
#include "frop/history_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "history_sample.h"
#include "host/error/failure.h"

namespace {

using skarbo::FropHistoryEntry;
using skarbo::testing::entryAt;
using skarbo::testing::kSampleFile;
using skarbo::testing::sampleEntry;
using Outcome = FropHistoryEntry::Item::Outcome;
using nlohmann::json;

// The comparison is byte for byte, so a change of key order, spacing or number form fails here
// even if the result would still decode.
TEST(HistoryFileForm, EncodesExactlyTheKnownBytes) {
    EXPECT_EQ(skarbo::encodeHistoryEntry(sampleEntry()), kSampleFile);
}

TEST(HistoryFileForm, DecodesItsOwnOutputEqual) {
    const auto decoded = skarbo::decodeHistoryEntry(kSampleFile);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleEntry());
}

TEST(HistoryFileForm, HandWrittenFileWithNullsOddSpacingAndUnknownKeysReadsEqual) {
    // Tabs, CR LF, escaped "/" and "ë", a lower-case id, null optionals,
    // keys in any order and keys this version does not know.
    const std::string handWritten =
        "\r\n\t{ \"items\" :[{\"outcome\":\"moved\",\"trashPath\":\"\\/Users\\/ada\\/.Trash\\/Test.app\",\r\n"
        "\"trashStamp\":{\"kind\":16384,\"inode\":18446744073709551615,\"flags\":524288,\"device\":-1,\"note\":1},"
        "\"errorMessage\":null,\"kind\":\"Application\",\"match\":\"bundle\","
        "\"originalPath\":\"/Users/ada/Applications/Test.app\"},\n"
        "\t{\"match\":\"name\",\"kind\":\"Saved State\",\"outcome\":\"failed\",\"trashPath\":null,\"trashStamp\":null,"
        "\"originalPath\":\"/Users/ada/Library/Saved Application State/com.example.test.savedState\","
        "\"errorMessage\":\"This item changed after the scan. Scan the app again to review it.\"},"
        "{\"kind\":\"Shared Container\",\"match\":\"sharedGroup\",\"outcome\":\"queued\","
        "\"originalPath\":\"/Users/ada/Library/Group Containers/group.example\","
        "\"trashPath\":null,\"trashStamp\":null,\"errorMessage\":null,\"future\":[{\"x\":[]}]}],"
        "\"id\":\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\",   \"date\"  :  7.5686400025e8,"
        "\"appName\":\"T\\u00ebst App\",\"bundleIdentifier\":\"com.example.test\",\"later\":{\"a\":null}}  \n";
    // The numbers sit at the edges of their types: the inode is 2^64 - 1, which a detour through a
    // double would round, and the device is negative. The date 7.5686400025e8 is 756864000.25 in
    // another spelling.
    const auto decoded = skarbo::decodeHistoryEntry(handWritten);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleEntry());
    // Nothing of the odd spelling may survive in the entry: written again, it gives the usual
    // bytes.
    EXPECT_EQ(skarbo::encodeHistoryEntry(*decoded), kSampleFile);
}

TEST(HistoryFileForm, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent) {
    FropHistoryEntry entry = entryAt(1.5, "Plain");
    FropHistoryEntry::Item item;
    item.originalPath = "/a";
    entry.items = {item};
    const std::string encoded = skarbo::encodeHistoryEntry(entry);
    // The search is for plain substrings of the whole text, so the app name and path above must
    // not contain one of these words. Looking for "null" shows that an unset optional is not
    // written as a null value either.
    for (const char* key : {"bundleIdentifier", "trashPath", "trashStamp", "errorMessage", "null"})
        EXPECT_EQ(encoded.find(key), std::string::npos) << key;

    // Going through json also reorders the keys, since dump() writes them sorted by name, so this
    // decodes a different layout as well as the nulls.
    json withNulls = json::parse(encoded);
    withNulls["bundleIdentifier"] = nullptr;
    for (const char* key : {"trashPath", "trashStamp", "errorMessage"}) withNulls["items"][0][key] = nullptr;
    const auto decoded = skarbo::decodeHistoryEntry(withNulls.dump());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entry);
}

TEST(HistoryFileForm, IntegerDateAndEveryStoredStringRead) {
    json document = json::parse(kSampleFile);
    document["date"] = 700000000;  // a number without a fraction is still a date
    const char* outcomes[] = {"queued", "moving", "moved", "failed", "skipped"};
    const Outcome expected[] = {Outcome::queued, Outcome::moving, Outcome::moved, Outcome::failed, Outcome::skipped};
    // Only the outcome changes while the rest of the item stays as it was. "moved" therefore reads
    // here on an item without a Trash path: the decoder does not check the outcome against the
    // other fields.
    for (std::size_t i = 0; i < 5; ++i) {
        document["items"][1]["outcome"] = outcomes[i];
        const auto decoded = skarbo::decodeHistoryEntry(document.dump());
        ASSERT_TRUE(decoded) << outcomes[i];
        EXPECT_EQ(decoded->items[1].outcome, expected[i]);
        EXPECT_EQ(decoded->date, 700000000.0);
    }
}

TEST(HistoryFileForm, EveryKindIsStoredAndReadBack) {
    using Kind = skarbo::ReviewItem::Kind;
    FropHistoryEntry entry = entryAt(2.5, "Kinds");
    // The loop covers the kinds by their numeric values, so it relies on application being the
    // first, portableData the last and no gaps between them. A kind added after portableData needs
    // a new upper bound here.
    for (int k = static_cast<int>(Kind::application); k <= static_cast<int>(Kind::portableData); ++k) {
        FropHistoryEntry::Item item;
        item.originalPath = "/home/ada/item" + std::to_string(k);
        item.kind = static_cast<Kind>(k);
        entry.items.push_back(item);
    }
    const std::string encoded = skarbo::encodeHistoryEntry(entry);
    // A round trip alone would still pass if a spelling changed on both sides, and files already
    // written would then stop reading. These literals pin three of the stored spellings.
    for (const char* stored : {"\"Menu Entry\"", "\"MIME Type\"", "\"Portable Data\""})
        EXPECT_NE(encoded.find(stored), std::string::npos) << stored;
    const auto decoded = skarbo::decodeHistoryEntry(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entry);
}

// One way to spoil a valid document. The name becomes part of the test's name, so it must be
// unique and made of letters, digits and underscores only.
struct Rejection {
    const char* name;
    std::function<void(json&)> spoil;
};

class HistoryFileRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(HistoryFileRejects, TheWholeEntry) {
    json document = json::parse(kSampleFile);
    ASSERT_TRUE(skarbo::decodeHistoryEntry(document.dump()));  // the unspoiled file reads
    GetParam().spoil(document);
    EXPECT_FALSE(skarbo::decodeHistoryEntry(document.dump()));
}

// Both helpers return references into the document, so an assignment through them changes the
// document that is encoded again afterwards.
json& item(json& document, int index) { return document["items"][static_cast<std::size_t>(index)]; }
// Item 0 is the one in the sample that carries a stamp; the hand-written form above shows the
// other two with null.
json& stamp(json& document) { return item(document, 0)["trashStamp"]; }

// Numbers lie just past a limit: 2147483648 is one above the largest int32, 65536 is 2^16 and
// 4294967296 is 2^32. The id with a moved hyphen still has 36 characters, so a check of length
// alone would let it through. Missing required keys and null in a required string are refused,
// unlike null in an optional one.
INSTANTIATE_TEST_SUITE_P(
    , HistoryFileRejects,
    ::testing::Values(
        Rejection{"outcomeOutsideTheFive", [](json& d) { item(d, 2)["outcome"] = "done"; }},
        Rejection{"outcomeInOtherCase", [](json& d) { item(d, 2)["outcome"] = "Queued"; }},
        Rejection{"kindInLowerCase", [](json& d) { item(d, 1)["kind"] = "saved state"; }},
        Rejection{"kindUnknown", [](json& d) { item(d, 1)["kind"] = "Other"; }},
        Rejection{"matchInOtherCase", [](json& d) { item(d, 0)["match"] = "Bundle"; }},
        Rejection{"idOneDigitShort", [](json& d) { d["id"] = "3F2504E0-4F89-41D3-9A0C-0305E82C330"; }},
        Rejection{"idInBraces", [](json& d) { d["id"] = "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"; }},
        Rejection{"idNotHex", [](json& d) { d["id"] = "3F2504E0-4F89-41D3-9A0C-0305E82C330G"; }},
        Rejection{"idHyphenMoved", [](json& d) { d["id"] = "3F2504E04-F89-41D3-9A0C-0305E82C3301"; }},
        Rejection{"idWithoutHyphens", [](json& d) { d["id"] = "3F2504E04F8941D39A0C0305E82C3301"; }},
        Rejection{"idNumber", [](json& d) { d["id"] = 5; }},
        Rejection{"deviceAboveInt32", [](json& d) { stamp(d)["device"] = 2147483648LL; }},
        Rejection{"deviceBelowInt32", [](json& d) { stamp(d)["device"] = -2147483649LL; }},
        Rejection{"inodeNegative", [](json& d) { stamp(d)["inode"] = -1; }},
        Rejection{"inodeFloat", [](json& d) { stamp(d)["inode"] = 12.5; }},
        Rejection{"kindAboveUInt16", [](json& d) { stamp(d)["kind"] = 65536; }},
        Rejection{"flagsAboveUInt32", [](json& d) { stamp(d)["flags"] = 4294967296LL; }},
        Rejection{"flagsMissing", [](json& d) { stamp(d).erase("flags"); }},
        Rejection{"stampNotObject", [](json& d) { stamp(d) = "16384"; }},
        Rejection{"appNameMissing", [](json& d) { d.erase("appName"); }},
        Rejection{"appNameNull", [](json& d) { d["appName"] = nullptr; }},
        Rejection{"dateString", [](json& d) { d["date"] = "756864000.25"; }},
        Rejection{"dateMissing", [](json& d) { d.erase("date"); }},
        Rejection{"itemsObject", [](json& d) { d["items"] = json::object(); }},
        Rejection{"itemNotObject", [](json& d) { item(d, 1) = "x"; }},
        Rejection{"originalPathMissing", [](json& d) { item(d, 1).erase("originalPath"); }},
        Rejection{"trashPathNumber", [](json& d) { item(d, 0)["trashPath"] = 3; }},
        Rejection{"errorMessageArray", [](json& d) { item(d, 1)["errorMessage"] = json::array(); }},
        Rejection{"bundleIdentifierBoolean", [](json& d) { d["bundleIdentifier"] = false; }},
        Rejection{"putBackDateString", [](json& d) { item(d, 0)["putBackDate"] = "818900000.5"; }},
        Rejection{"topLevelArray", [](json& d) { d = json::array({d}); }}),
    [](const ::testing::TestParamInfo<Rejection>& param) { return std::string(param.param.name); });

TEST(HistoryFileForm, RejectsBytesThatAreNotOneJsonObject) {
    // These brackets are not closed, so the text is invalid however far it is read, and a reader
    // that recursed would need a stack frame for each one. Among the cases below, the byte 0xFF
    // replaces the first byte of "ë" and cannot occur in UTF-8, and 1e400 lies beyond the largest
    // double, about 1.8e308.
    const std::string deep(200000, '[');
    const std::string cases[] = {
        "",
        "not json",
        "null",
        kSampleFile + " {}",                                         // trailing content
        std::string(kSampleFile).replace(kSampleFile.find("Tëst"), 2, "T\xff"),  // invalid UTF-8
        std::string(kSampleFile).replace(kSampleFile.find("756864000.25"), 12, "1e400"),  // no finite date
        deep,
        "{\"x\":" + deep,
    };
    // The message is cut to 60 bytes so that a failure does not print 200000 brackets.
    for (const auto& bytes : cases) EXPECT_FALSE(skarbo::decodeHistoryEntry(bytes)) << bytes.substr(0, 60);
}

TEST(HistoryFileForm, DeeplyNestedValuesUnderUnknownKeysAreSkipped) {
    // Deep enough to overflow the stack of a recursive reader.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    std::string document = kSampleFile;
    // One nested value goes inside the first item and one at the top level, because unknown keys
    // must be skipped at both. Offset 1 in the next insertion is just behind the opening brace.
    document.insert(document.find("\"kind\": \"Application\""), "\"later\": " + deep + ",\n");
    document.insert(1, "\"later\": {\"a\": " + deep + "},\n");
    const auto decoded = skarbo::decodeHistoryEntry(document);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleEntry());
}

TEST(HistoryFileForm, RefusesToEncodeTextThatIsNotUtf8) {
    FropHistoryEntry entry = sampleEntry();
    // The space after \xff also ends the escape, which would otherwise take in any hex digits that
    // follow.
    entry.items[0].originalPath = "/Users/ada/bad\xff name";
    EXPECT_THROW(skarbo::encodeHistoryEntry(entry), skarbo::host::Failure);
}

// The path must survive a round trip while an item is still moving, and its key must be missing
// when unset, so that the sample keeps its known bytes.
TEST(HistoryFileForm, TheReservedTrashInformationFileIsKeptAndOtherBuildsMayIgnoreIt) {
    FropHistoryEntry entry = sampleEntry();
    entry.items[0].outcome = Outcome::moving;
    entry.items[0].trashInfoPath = "/home/al/.local/share/Trash/info/Example.app.trashinfo";
    const std::string bytes = skarbo::encodeHistoryEntry(entry);
    EXPECT_EQ(json::parse(bytes)["items"][0]["trashInfoPath"], *entry.items[0].trashInfoPath);
    EXPECT_EQ(skarbo::decodeHistoryEntry(bytes), entry);
    EXPECT_FALSE(json::parse(skarbo::encodeHistoryEntry(sampleEntry()))["items"][0].contains("trashInfoPath"));
}

TEST(HistoryFileForm, ThePutBackDateIsKeptAndNullReadsAsAbsent) {
    FropHistoryEntry entry = sampleEntry();
    // A quarter has an exact binary form, so the date can be compared for equality after the trip
    // through text.
    entry.items[0].putBackDate = 818900000.25;
    const std::string bytes = skarbo::encodeHistoryEntry(entry);
    EXPECT_EQ(json::parse(bytes)["items"][0]["putBackDate"], 818900000.25);
    EXPECT_EQ(skarbo::decodeHistoryEntry(bytes), entry);
    EXPECT_FALSE(json::parse(skarbo::encodeHistoryEntry(sampleEntry()))["items"][0].contains("putBackDate"));
    json withNull = json::parse(bytes);
    withNull["items"][0]["putBackDate"] = nullptr;
    EXPECT_EQ(skarbo::decodeHistoryEntry(withNull.dump()), sampleEntry());
}

}  // namespace

namespace {

TEST(HistoryFileForm, AnAppImagesEntryRecordsItsFormatAndOlderEntriesReadAsBundles) {
    FropHistoryEntry entry = entryAt(2.5, "Tool");
    entry.format = skarbo::AppFormat::appImage;
    const std::string encoded = skarbo::encodeHistoryEntry(entry);
    EXPECT_EQ(json::parse(encoded).at("format"), "appImage");
    const auto decoded = skarbo::decodeHistoryEntry(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format, skarbo::AppFormat::appImage);

    // A bundle's entry is written as before, without the key.
    EXPECT_FALSE(json::parse(kSampleFile).contains("format"));
    EXPECT_EQ(skarbo::decodeHistoryEntry(kSampleFile)->format, skarbo::AppFormat::bundle);
    // A format of a later build, or null, reads as a bundle's; the entry stays.
    for (const char* value : {"\"snap\"", "null"}) {
        json other = json::parse(encoded);
        other["format"] = json::parse(value);
        const auto read = skarbo::decodeHistoryEntry(other.dump());
        ASSERT_TRUE(read) << value;
        EXPECT_EQ(read->format, skarbo::AppFormat::bundle);
    }
}

}  // namespace
