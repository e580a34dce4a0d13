#include "frop/frop_history.h"

#include "host/storage/atomic_file.h"
#include "host/fs/listing.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace skarbo {
// Failures show the entry in its file form rather than as raw bytes.
void PrintTo(const FropHistoryEntry& entry, std::ostream* out) { *out << encodeHistoryEntry(entry); }
}  // namespace skarbo

namespace {

using skarbo::FileStamp;
using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;
using skarbo::Uuid;
using Outcome = FropHistoryEntry::Item::Outcome;
using nlohmann::json;
namespace fx = skarbo::testing;

constexpr const char* kSampleId = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";

FropHistoryEntry sampleEntry() {
    FropHistoryEntry entry;
    entry.id = *Uuid::fromString(kSampleId);
    entry.date = 756864000.25;
    entry.appName = "Tëst App";
    entry.bundleIdentifier = "com.example.test";

    FropHistoryEntry::Item bundle;
    bundle.originalPath = "/Users/ada/Applications/Test.app";
    bundle.kind = ReviewItem::Kind::application;
    bundle.match = ReviewItem::Match::bundle;
    bundle.outcome = Outcome::moved;
    bundle.trashPath = "/Users/ada/.Trash/Test.app";
    // Extremes of each width: a negative device, the largest inode.
    bundle.trashStamp = FileStamp{-1, 18446744073709551615ULL, 16384, 0x00080000};

    FropHistoryEntry::Item cache;
    cache.originalPath = "/Users/ada/Library/Saved Application State/com.example.test.savedState";
    cache.kind = ReviewItem::Kind::savedState;
    cache.match = ReviewItem::Match::name;
    cache.outcome = Outcome::failed;
    cache.errorMessage = "This item changed after the scan. Scan the app again to review it.";

    FropHistoryEntry::Item group;
    group.originalPath = "/Users/ada/Library/Group Containers/group.example";
    group.kind = ReviewItem::Kind::sharedContainer;
    group.match = ReviewItem::Match::sharedGroup;
    group.outcome = Outcome::queued;

    entry.items = {bundle, cache, group};
    return entry;
}

// sampleEntry() as a run starts it: every item queued, nothing moved yet.
FropHistoryEntry queuedSampleEntry() {
    FropHistoryEntry entry = sampleEntry();
    for (auto& item : entry.items) {
        item.outcome = Outcome::queued;
        item.trashPath.reset();
        item.trashStamp.reset();
        item.errorMessage.reset();
    }
    return entry;
}

// The exact bytes of sampleEntry(): sorted keys everywhere, absent optionals
// left out (the third item has no trash or error keys), no trailing newline.
const std::string kSampleFile = R"({
  "appName": "Tëst App",
  "bundleIdentifier": "com.example.test",
  "date": 756864000.25,
  "id": "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
  "items": [
    {
      "kind": "Application",
      "match": "bundle",
      "originalPath": "/Users/ada/Applications/Test.app",
      "outcome": "moved",
      "trashPath": "/Users/ada/.Trash/Test.app",
      "trashStamp": {
        "device": -1,
        "flags": 524288,
        "inode": 18446744073709551615,
        "kind": 16384
      }
    },
    {
      "errorMessage": "This item changed after the scan. Scan the app again to review it.",
      "kind": "Saved State",
      "match": "name",
      "originalPath": "/Users/ada/Library/Saved Application State/com.example.test.savedState",
      "outcome": "failed"
    },
    {
      "kind": "Shared Container",
      "match": "sharedGroup",
      "originalPath": "/Users/ada/Library/Group Containers/group.example",
      "outcome": "queued"
    }
  ]
})";

// Sets the process umask for the life of the object.
using skarbo::testing::namesIn;
using skarbo::testing::permissions;
using skarbo::testing::ScopedUmask;

FropHistoryEntry entryAt(double date, const std::string& appName) {
    FropHistoryEntry entry;
    entry.id = Uuid::random();
    entry.date = date;
    entry.appName = appName;
    return entry;
}

// ---------------------------------------------------------------------------
// File form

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
    const auto decoded = skarbo::decodeHistoryEntry(handWritten);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleEntry());
    EXPECT_EQ(skarbo::encodeHistoryEntry(*decoded), kSampleFile);
}

TEST(HistoryFileForm, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent) {
    FropHistoryEntry entry = entryAt(1.5, "Plain");
    FropHistoryEntry::Item item;
    item.originalPath = "/a";
    entry.items = {item};
    const std::string encoded = skarbo::encodeHistoryEntry(entry);
    for (const char* key : {"bundleIdentifier", "trashPath", "trashStamp", "errorMessage", "null"})
        EXPECT_EQ(encoded.find(key), std::string::npos) << key;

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
    for (std::size_t i = 0; i < 5; ++i) {
        document["items"][1]["outcome"] = outcomes[i];
        const auto decoded = skarbo::decodeHistoryEntry(document.dump());
        ASSERT_TRUE(decoded) << outcomes[i];
        EXPECT_EQ(decoded->items[1].outcome, expected[i]);
        EXPECT_EQ(decoded->date, 700000000.0);
    }
}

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

json& item(json& document, int index) { return document["items"][static_cast<std::size_t>(index)]; }
json& stamp(json& document) { return item(document, 0)["trashStamp"]; }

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
    for (const auto& bytes : cases) EXPECT_FALSE(skarbo::decodeHistoryEntry(bytes)) << bytes.substr(0, 60);
}

TEST(HistoryFileForm, DeeplyNestedValuesUnderUnknownKeysAreSkipped) {
    // Deep enough to overflow the stack of a recursive reader.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    std::string document = kSampleFile;
    document.insert(document.find("\"kind\": \"Application\""), "\"later\": " + deep + ",\n");
    document.insert(1, "\"later\": {\"a\": " + deep + "},\n");
    const auto decoded = skarbo::decodeHistoryEntry(document);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sampleEntry());
}

TEST(HistoryFileForm, RefusesToEncodeTextThatIsNotUtf8) {
    FropHistoryEntry entry = sampleEntry();
    entry.items[0].originalPath = "/Users/ada/bad\xff name";
    EXPECT_THROW(skarbo::encodeHistoryEntry(entry), skarbo::host::FileError);
}

TEST(HistoryUuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::fromString("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower, Uuid::fromString(kSampleId));
    EXPECT_EQ(lower->toString(), kSampleId);

    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    EXPECT_NE(a, b);
    const std::string text = a.toString();
    EXPECT_EQ(text[14], '4');  // version 4
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);  // RFC 4122 variant
    EXPECT_EQ(Uuid::fromString(text), a);
}

TEST(HistoryEntry, NewRunQueuesEveryItemInOrder) {
    skarbo::InstalledApp app;
    app.url = "/Applications/Test.app";
    app.name = "Test";
    app.bundleIdentifier = "com.example.test";
    ReviewItem bundle;
    bundle.url = app.url;
    ReviewItem logs;
    logs.url = "/Users/ada/Library/Logs/Test";
    logs.kind = ReviewItem::Kind::logs;
    logs.match = ReviewItem::Match::name;

    const double before = skarbo::secondsSinceReferenceDateNow();
    const FropHistoryEntry entry(app, {bundle, logs});
    const double after = skarbo::secondsSinceReferenceDateNow();

    EXPECT_GE(entry.date, before);
    EXPECT_LE(entry.date, after);
    EXPECT_GT(entry.date, 700000000.0);  // 2023 or later: the offset from 1970 was applied
    EXPECT_EQ(entry.appName, "Test");
    EXPECT_EQ(entry.bundleIdentifier, "com.example.test");
    ASSERT_EQ(entry.items.size(), 2u);
    EXPECT_EQ(entry.items[0].originalPath, "/Applications/Test.app");
    EXPECT_EQ(entry.items[1].originalPath, "/Users/ada/Library/Logs/Test");
    EXPECT_EQ(entry.items[1].kind, ReviewItem::Kind::logs);
    EXPECT_EQ(entry.items[1].match, ReviewItem::Match::name);
    for (const auto& item : entry.items) {
        EXPECT_EQ(item.outcome, Outcome::queued);
        EXPECT_FALSE(item.trashPath || item.trashStamp || item.errorMessage);
    }
    EXPECT_NE(FropHistoryEntry(app, {}).id, entry.id);
}

// ---------------------------------------------------------------------------
// Store on disk

TEST(HistoryStore, DefaultFolderIsUnderTheHomeLibrary) {
    fx::TempDir home;
    fx::ScopedEnv env("HOME", home.path());
    EXPECT_EQ(FropHistory().directory, home.path() + "/Library/Application Support/org.skarbo.Skarbo/History");
}

TEST(HistoryStore, MissingFolderIsAnEmptyHistoryAndFirstSaveCreatesItPrivate) {
    fx::TempDir root;
    fx::makeFolders(root / "home");
    ::chmod((root / "home").c_str(), 0755);
    const FropHistory history(root / "home/Library/Application Support/org.skarbo.Skarbo/History");

    const auto empty = history.load();
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.unreadableCount, 0);

    {
        // mkdir alone would give 0500 under this mask.
        ScopedUmask mask(0277);
        history.save(sampleEntry());
    }
    for (const char* created : {"home/Library", "home/Library/Application Support",
                                "home/Library/Application Support/org.skarbo.Skarbo",
                                "home/Library/Application Support/org.skarbo.Skarbo/History"})
        EXPECT_EQ(permissions(root / created), 0700u) << created;
    EXPECT_EQ(permissions(root / "home"), 0755u);  // an existing folder is left as it is

    EXPECT_EQ(namesIn(history.directory), std::vector<std::string>{std::string(kSampleId) + ".json"});
    EXPECT_EQ(fx::readFile(history.directory + "/" + kSampleId + ".json"), kSampleFile);
    const auto loaded = history.load();
    ASSERT_EQ(loaded.entries.size(), 1u);
    EXPECT_EQ(loaded.entries[0], sampleEntry());
}

TEST(HistoryStore, SavingAgainReplacesTheOneFile) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    FropHistoryEntry entry = sampleEntry();
    history.save(entry);
    entry.items[2].outcome = Outcome::moving;
    history.save(entry);

    EXPECT_EQ(namesIn(history.directory), std::vector<std::string>{std::string(kSampleId) + ".json"});
    const auto loaded = history.load();
    ASSERT_EQ(loaded.entries.size(), 1u);
    EXPECT_EQ(loaded.entries[0].items[2].outcome, Outcome::moving);
    EXPECT_EQ(loaded.unreadableCount, 0);
}

TEST(HistoryStore, ReadsOnlyVisibleLowerCaseJsonFilesAndCountsBadOnes) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    const FropHistoryEntry good = entryAt(10, "Good");
    history.save(good);

    // Valid entries under names that are not ours: none may be read.
    const std::string valid = skarbo::encodeHistoryEntry(entryAt(20, "Ignored"));
    fx::writeFile(history.directory + "/" + Uuid::random().toString() + ".JSON", valid);
    fx::writeFile(history.directory + "/entry.json.bak", valid);
    fx::writeFile(history.directory + "/.hidden.json", valid);
    // What an interrupted save leaves behind.
    fx::writeFile(history.directory + "/." + good.id.toString() + ".json.0123456789abcdef.tmp", valid);

    // Each of these counts once.
    fx::writeFile(history.directory + "/broken.json", "{\"appName\": ");
    json badOutcome = json::parse(kSampleFile);
    badOutcome["items"][1]["outcome"] = "finished";
    fx::writeFile(history.directory + "/bad-outcome.json", badOutcome.dump(2));
    fx::makeFolders(history.directory + "/folder.json");

    const auto snapshot = history.load();
    ASSERT_EQ(snapshot.entries.size(), 1u);
    EXPECT_EQ(snapshot.entries[0], good);
    EXPECT_EQ(snapshot.unreadableCount, 3);
}

TEST(HistoryStore, NewestFirstAndEqualDatesKeepListingOrder) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    for (const char* name : {"A", "B", "C", "D"}) history.save(entryAt(100, name));
    history.save(entryAt(50, "Old"));
    history.save(entryAt(200.5, "New"));

    std::vector<std::string> listed;  // the equal-date entries, in the order the folder lists them
    for (const auto& file : skarbo::host::listFolder(history.directory).entries) {
        const auto entry = skarbo::decodeHistoryEntry(fx::readFile(file.path));
        ASSERT_TRUE(entry);
        if (entry->date == 100) listed.push_back(entry->appName);
    }
    ASSERT_EQ(listed.size(), 4u);

    std::vector<std::string> expected{"New"};
    expected.insert(expected.end(), listed.begin(), listed.end());
    expected.push_back("Old");
    std::vector<std::string> loaded;
    for (const auto& entry : history.load().entries) loaded.push_back(entry.appName);
    EXPECT_EQ(loaded, expected);
}

TEST(HistoryStore, OnlyAnAbsentFolderIsAnEmptyHistory) {
    fx::TempDir root;
    const auto absent = FropHistory(root / "Library/History").load();
    EXPECT_TRUE(absent.entries.empty());
    EXPECT_EQ(absent.unreadableCount, 0);

    // Something is in the way of every other folder: each load fails with a
    // message naming the folder and the reason, never as an empty history.
    fx::writeFile(root / "file", "x");
    fx::makeSymlink(root / "loop", root / "loop");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {root / "file", "Not a directory"},
        {root / "file/History", "Not a directory"},
        {root / "loop", "Too many levels of symbolic links"},
    };
    for (const auto& [folder, reason] : cases) {
        SCOPED_TRACE(folder);
        try {
            FropHistory(folder).load();
            ADD_FAILURE() << "load succeeded";
        } catch (const skarbo::host::FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Could not read the history folder “" + folder + "”: " + reason);
        }
    }
}

TEST(HistoryStore, FolderThatCannotBeCreatedFailsTheSaveWithTheSystemReason) {
    fx::TempDir root;
    fx::writeFile(root / "Library", "not a folder");
    const FropHistory history(root / "Library/History");
    try {
        history.save(sampleEntry());
        FAIL() << "save succeeded";
    } catch (const skarbo::host::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not create the folder “" + history.directory + "”: Not a directory");
    }
    EXPECT_EQ(fx::readFile(root / "Library"), "not a folder");
}

TEST(HistoryStore, NthSaveFaultKeepsThePreviousFileAndSkipsTheAfterSaveHook) {
    fx::TempDir root;
    FropHistory history(root / "History", FropHistory::Hooks::failingSave(2, "The disk is full."));
    std::vector<Outcome> saved;
    history.hooks.afterSave = [&saved](const FropHistoryEntry& entry) { saved.push_back(entry.items[2].outcome); };
    // The store is a value: copies share the save count.
    const FropHistory copy = history;

    FropHistoryEntry entry = sampleEntry();
    history.save(entry);
    entry.items[2].outcome = Outcome::moving;
    try {
        copy.save(entry);
        FAIL() << "second save succeeded";
    } catch (const skarbo::host::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "The disk is full.");
    }
    EXPECT_EQ(fx::readFile(history.directory + "/" + kSampleId + ".json"), kSampleFile);
    EXPECT_EQ(saved, std::vector<Outcome>{Outcome::queued});

    entry.items[2].outcome = Outcome::moved;
    history.save(entry);
    EXPECT_EQ(saved, (std::vector<Outcome>{Outcome::queued, Outcome::moved}));
    EXPECT_EQ(history.load().entries.at(0).items[2].outcome, Outcome::moved);
}

TEST(HistoryStore, EntryThatCannotBeEncodedLeavesThePreviousFile) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    FropHistoryEntry entry = sampleEntry();
    history.save(entry);
    entry.appName = "Bad\xc3";
    EXPECT_THROW(history.save(entry), skarbo::host::FileError);
    EXPECT_EQ(fx::readFile(history.directory + "/" + kSampleId + ".json"), kSampleFile);
    EXPECT_EQ(namesIn(history.directory).size(), 1u);
}

}  // namespace

namespace {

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
    entry.items[0].putBackDate = 818900000.25;
    const std::string bytes = skarbo::encodeHistoryEntry(entry);
    EXPECT_EQ(json::parse(bytes)["items"][0]["putBackDate"], 818900000.25);
    EXPECT_EQ(skarbo::decodeHistoryEntry(bytes), entry);
    EXPECT_FALSE(json::parse(skarbo::encodeHistoryEntry(sampleEntry()))["items"][0].contains("putBackDate"));
    json withNull = json::parse(bytes);
    withNull["items"][0]["putBackDate"] = nullptr;
    EXPECT_EQ(skarbo::decodeHistoryEntry(withNull.dump()), sampleEntry());
}

// Temporary files of saves that never finished are removed by the next save,
// and nothing else is: not a newer one (a save still going on elsewhere),
// not a name of another form.
TEST(HistoryStore, ASaveRemovesOnlyStaleTemporaryFilesOfEntries) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    fx::makeFolders(history.directory);
    const std::string otherId = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    struct Temporary {
        std::string name;
        bool stale;
        bool removed;
    };
    const std::vector<Temporary> files = {
        {"." + otherId + ".json.0123456789abcdef.tmp", true, true},
        {"." + std::string(kSampleId) + ".json.fedcba9876543210.tmp", true, true},
        {"." + otherId + ".json.1111111111111111.tmp", false, false},
        {".notes.txt.0123456789abcdef.tmp", true, false},
        {"." + otherId + ".json.0123.tmp", true, false},
        {"." + otherId + ".json.0123456789ABCDEF.tmp", true, false},
        {otherId + ".json.0123456789abcdef.tmp", true, false},
    };
    for (const auto& file : files) {
        const std::string path = history.directory + "/" + file.name;
        fx::writeFile(path, "{");
        if (file.stale)
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    history.save(sampleEntry());
    for (const auto& file : files)
        EXPECT_EQ(std::filesystem::exists(history.directory + "/" + file.name), !file.removed) << file.name;
    EXPECT_TRUE(std::filesystem::exists(history.directory + "/" + kSampleId + ".json"));
}

}  // namespace

// ---------------------------------------------------------------------------
// A run's journal

namespace {

// The first and last offsets at which two files of the same size differ;
// nothing when they are equal.
std::optional<std::pair<std::size_t, std::size_t>> changedRange(const std::string& before, const std::string& after) {
    std::optional<std::pair<std::size_t, std::size_t>> range;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) range = std::pair{range ? range->first : i, i};
    return range;
}

}  // namespace

// What a run leaves after each save is what a kill at that moment leaves:
// the file must read as the entry then, and each change of one item may
// touch only bytes inside one 4096-byte block (a write within one block is
// never cut in two by a kill). When the run is over, the file is exactly the
// usual form.
TEST(HistoryJournal, EachChangeRewritesOneBlockAndTheFinishedFileIsTheUsualForm) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    FropHistoryEntry entry = sampleEntry();
    // Paths of many lengths, so that some items' slots end near a block's end.
    entry.items.clear();
    for (int i = 0; i < 40; ++i) {
        FropHistoryEntry::Item item;
        item.originalPath = "/home/ada/Library/Preferences/ByHost/" + std::string(static_cast<std::size_t>(i * 7), 'p') +
                            ".plist";
        item.kind = ReviewItem::Kind::preferences;
        item.match = ReviewItem::Match::bundle;
        entry.items.push_back(item);
    }
    const std::string file = history.directory + "/" + kSampleId + ".json";

    FropHistory::Journal journal(history);
    journal.saveItems(entry, 0, entry.items.size());
    std::string before = fx::readFile(file);
    ASSERT_EQ(skarbo::decodeHistoryEntry(before), entry);

    const auto check = [&](std::size_t changed, const char* step) {
        SCOPED_TRACE(std::to_string(changed) + " " + step);
        journal.saveItems(entry, changed);
        const std::string after = fx::readFile(file);
        EXPECT_EQ(fx::namesIn(history.directory), std::vector<std::string>{std::string(kSampleId) + ".json"});
        ASSERT_EQ(after.size(), before.size());
        const auto range = changedRange(before, after);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->first / 4096, range->second / 4096) << range->first << ".." << range->second;
        EXPECT_EQ(skarbo::decodeHistoryEntry(after), entry);
        before = after;
    };
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        auto& item = entry.items[i];
        item.outcome = Outcome::moving;
        item.trashInfoPath = "/home/ada/.local/share/Trash/info/" + std::to_string(i) + ".plist.trashinfo";
        check(i, "moving");
        if (::testing::Test::HasFatalFailure()) return;
        item.outcome = Outcome::moved;
        item.trashInfoPath.reset();
        item.trashPath = "/home/ada/.local/share/Trash/files/" + item.originalPath.substr(37);
        item.trashStamp = FileStamp{64769, 1234567u + i, 0100000, 0};
        check(i, "moved");
        if (::testing::Test::HasFatalFailure()) return;
    }

    EXPECT_FALSE(journal.finish(entry));
    EXPECT_EQ(fx::readFile(file), skarbo::encodeHistoryEntry(entry));
    EXPECT_EQ(fx::namesIn(history.directory), std::vector<std::string>{std::string(kSampleId) + ".json"});
    // Nor is the run's copy file left beside the folder.
    EXPECT_EQ(fx::namesIn(root.path()), std::vector<std::string>{"History"});
}

// The copy file a killed run left beside the history folder goes with the
// next save once it is older than the process; a newer one may be a run's
// still going on, and a name of another form is not ours.
TEST(HistoryJournal, ACopyFileLeftBesideTheFolderGoesWithTheNextSave) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    fx::makeFolders(history.directory);
    const std::string copy = "." + std::string(kSampleId) + ".json.aside.0123456789abcdef";
    const std::string running = "." + std::string(kSampleId) + ".json.aside.fedcba9876543210";
    const std::string other = ".notes.txt.aside.0123456789abcdef";
    for (const auto& name : {copy, running, other}) {
        fx::writeFile(root / name, "skarbo staged write 1\n");
        if (name != running)
            std::filesystem::last_write_time(root / name,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    history.save(entryAt(1, "Other"));
    EXPECT_FALSE(std::filesystem::exists(root / copy));
    EXPECT_TRUE(std::filesystem::exists(root / running));
    EXPECT_TRUE(std::filesystem::exists(root / other));
}

// A copy aside of a write in place that a power cut left behind mends the
// entry when the write was torn, and only then; the next save of any run
// removes it either way.
TEST(HistoryJournal, ALeftoverCopyAsideMendsOnlyATornEntry) {
    struct Case {
        const char* name;
        bool torn;             // the write in place left garbage in the slot
        bool replacedSince;    // the file was written whole since (a put back)
        bool mended;
    };
    const std::vector<Case> cases = {
        {"torn write", true, false, true},
        {"whole write", false, false, false},
        {"file replaced since", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx::TempDir root;
        // The write in place of the second save fails after the bytes went
        // in, before their flush: its copy aside stays, as after a power cut.
        bool failFlush = false;
        FropHistory::Hooks hooks;
        hooks.writeFault = [&](skarbo::host::AtomicWriteStep step) {
            return failFlush && step == skarbo::host::AtomicWriteStep::syncFolder ? EIO : 0;
        };
        const FropHistory history(root / "History", hooks);
        FropHistoryEntry entry = queuedSampleEntry();
        const std::string file = history.directory + "/" + kSampleId + ".json";
        {
            FropHistory::Journal journal(history);
            journal.saveItems(entry, 0, entry.items.size());
            entry.items[1].outcome = Outcome::moving;
            failFlush = true;
            EXPECT_TRUE(journal.trySaveItems(entry, 1));
            failFlush = false;
        }
        std::vector<std::string> copies;
        for (const auto& name : fx::namesIn(history.directory))
            if (name.ends_with(".tmp")) copies.push_back(history.directory + "/" + name);
        ASSERT_EQ(copies.size(), 1u);
        std::filesystem::last_write_time(copies[0], std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

        const std::string written = fx::readFile(file);
        std::string onDisk = written;
        if (c.torn) {
            // The slot's first half new, its second half gone.
            const auto moving = onDisk.find("\"moving\"");
            ASSERT_NE(moving, std::string::npos);
            for (std::size_t i = moving; i < moving + 80; ++i) onDisk[i] = '\0';
        }
        if (c.replacedSince) {
            std::filesystem::remove(file);
        }
        fx::writeFile(file, onDisk);  // rewritten whole: same inode unless removed first
        if (!c.replacedSince) {
            ASSERT_EQ(fx::readFile(file), onDisk);
        }

        // Any save of another entry opens the folder and tidies it.
        FropHistoryEntry other = entryAt(1, "Other");
        history.save(other);
        EXPECT_EQ(fx::readFile(file), c.mended ? written : onDisk);
        EXPECT_EQ(skarbo::decodeHistoryEntry(fx::readFile(file)).has_value(), !c.torn || c.mended);
        EXPECT_FALSE(std::filesystem::exists(copies[0]));
    }
}

// A run whose copy file beside the folder went (another run took it for a
// leftover) or cannot be linked into the folder still saves in place.
TEST(HistoryJournal, AChangeInPlaceWithoutItsCopyFileStillSaves) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    FropHistoryEntry entry = queuedSampleEntry();
    FropHistory::Journal journal(history);
    journal.saveItems(entry, 0, entry.items.size());
    entry.items[0].outcome = Outcome::moving;
    journal.saveItems(entry, 0);
    for (const auto& name : fx::namesIn(root.path()))
        if (name != "History") std::filesystem::remove(root / name);

    entry.items[1].outcome = Outcome::moving;
    EXPECT_FALSE(journal.trySaveItems(entry, 1));
    EXPECT_EQ(skarbo::decodeHistoryEntry(fx::readFile(history.directory + "/" + kSampleId + ".json")), entry);
    EXPECT_EQ(fx::namesIn(history.directory), std::vector<std::string>{std::string(kSampleId) + ".json"});
}
