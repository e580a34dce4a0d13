#include "frop/frop_history.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frop/history_codec.h"
#include "history_sample.h"
#include "host/fs/listing.h"
#include "host/error/failure.h"
#include "support/fixtures.h"

namespace {

using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::FropHistorySeams;
using skarbo::testing::entryAt;
using skarbo::testing::kSampleFile;
using skarbo::testing::kSampleId;
using skarbo::testing::namesIn;
using skarbo::testing::permissions;
using skarbo::testing::sampleEntry;
using skarbo::testing::ScopedUmask;
using Outcome = FropHistoryEntry::Item::Outcome;
using nlohmann::json;
namespace fx = skarbo::testing;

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

    // Beside the entry, the index of unfinished entries: private too, and
    // marking nothing once the save is over. A History the save created
    // held nothing before it, so its index is complete from the start.
    EXPECT_EQ(namesIn(history.directory), (std::vector<std::string>{".unfinished", std::string(kSampleId) + ".json"}));
    EXPECT_EQ(permissions(history.directory + "/.unfinished"), 0700u);
    EXPECT_EQ(namesIn(history.directory + "/.unfinished"), std::vector<std::string>{"complete"});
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

    // An item left "moving" puts the entry in the index of unfinished
    // entries, a hidden folder that no listing takes for an entry.
    EXPECT_EQ(namesIn(history.directory), (std::vector<std::string>{".unfinished", std::string(kSampleId) + ".json"}));
    EXPECT_EQ(namesIn(history.directory + "/.unfinished"), (std::vector<std::string>{kSampleId, "complete"}));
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
    fx::writeFile(history.directory + "/" + skarbo::host::Uuid::random().toString() + ".JSON", valid);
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
    for (const auto& file : skarbo::host::listFolder(history.directory).value()) {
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
        } catch (const skarbo::host::Failure& error) {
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
    } catch (const skarbo::host::Failure& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not create the folder “" + history.directory + "”: Not a directory");
    }
    EXPECT_EQ(fx::readFile(root / "Library"), "not a folder");
}

TEST(HistoryStore, NthSaveFaultKeepsThePreviousFileAndIsNotReportedAsSaved) {
    fx::TempDir root;
    FropHistory history(root / "History", {}, FropHistorySeams::failingSave(2, "The disk is full."));
    std::vector<Outcome> saved;
    history.onSaved = [&saved](const FropHistoryEntry& entry) { saved.push_back(entry.items[2].outcome); };
    // The store is a value: copies share the save count.
    const FropHistory copy = history;

    FropHistoryEntry entry = sampleEntry();
    history.save(entry);
    entry.items[2].outcome = Outcome::moving;
    try {
        copy.save(entry);
        FAIL() << "second save succeeded";
    } catch (const skarbo::host::Failure& error) {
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
    EXPECT_THROW(history.save(entry), skarbo::host::Failure);
    EXPECT_EQ(fx::readFile(history.directory + "/" + kSampleId + ".json"), kSampleFile);
    EXPECT_EQ(namesIn(history.directory), (std::vector<std::string>{".unfinished", std::string(kSampleId) + ".json"}));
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

namespace {

std::vector<std::string> pathsOf(std::vector<FropHistoryEntry::Item> items) {
    std::vector<std::string> paths;
    for (const auto& item : items) paths.push_back(item.originalPath + (item.trashInfoPath ? " reserved" : ""));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The items left "moving" are read from every entry of the folder, as the
// entry decodes: not from a file that only looks like one, nor from one that
// is not the history's.
TEST(HistoryStore, InterruptedMovesAreTheItemsLeftMovingInEveryEntry) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    FropHistoryEntry reserved = sampleEntry();  // moved, failed, and this one
    reserved.items[2].outcome = Outcome::moving;
    reserved.items[2].trashInfoPath = "/Users/ada/.local/share/Trash/info/group.example.trashinfo";
    history.save(reserved);
    FropHistoryEntry unreserved = entryAt(20, "Unreserved");
    unreserved.items = {reserved.items[0], reserved.items[2]};
    unreserved.items[1].originalPath = "/Users/ada/Library/Caches/example";
    unreserved.items[1].trashInfoPath.reset();
    history.save(unreserved);
    // An entry whose texts are the stored string, with no item moving.
    FropHistoryEntry named = entryAt(30, "moving");
    named.items = {reserved.items[1]};
    named.items[0].errorMessage = "moving";
    history.save(named);

    // Files that are not entries of the history.
    json other = json::parse(skarbo::encodeHistoryEntry(reserved));
    other["items"][2]["originalPath"] = "/not/ours";
    fx::writeFile(history.directory + "/" + skarbo::host::Uuid::random().toString() + ".JSON", other.dump());
    fx::writeFile(history.directory + "/.hidden.json", other.dump());
    fx::writeFile(history.directory + "/broken.json", other.dump().substr(0, other.dump().size() - 1));

    EXPECT_EQ(pathsOf(history.interruptedMoves()),
              (std::vector<std::string>{"/Users/ada/Library/Caches/example",
                                        "/Users/ada/Library/Group Containers/group.example reserved"}));

    // No folder, or one that cannot be listed, has nothing to tell of.
    fx::writeFile(root / "file", "x");
    for (const std::string& folder : {std::string(), root / "absent", root / "file"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(FropHistory(folder).interruptedMoves().empty());
    }
}

// The entries a run may have left unfinished come from the index kept
// beside the History. A History written before there was an index is read
// whole once, and the index made from it; from then on the index is
// trusted.
TEST(HistoryStore, InterruptedEntriesComeFromTheIndexOnceTheHistoryWasReadWhole) {
    fx::TempDir root;
    const FropHistory history(root / "History");
    const auto idsOf = [](std::vector<skarbo::host::Uuid> ids) {
        std::vector<std::string> text;
        for (const auto& id : ids) text.push_back(id.toString());
        std::sort(text.begin(), text.end());
        return text;
    };
    // Written as a build without the index wrote them: the files alone.
    const auto writeAsOlderBuild = [&](const FropHistoryEntry& entry) {
        fx::writeFile(history.directory + "/" + entry.id.toString() + ".json", skarbo::encodeHistoryEntry(entry));
    };
    FropHistoryEntry moving = entryAt(10, "Moving");
    moving.items = {sampleEntry().items[0]};
    moving.items[0].outcome = Outcome::moving;
    FropHistoryEntry puttingBack = entryAt(20, "Putting back");
    puttingBack.items = {sampleEntry().items[0]};
    puttingBack.items[0].puttingBack = true;
    FropHistoryEntry finished = entryAt(30, "Finished");
    for (const auto& entry : {moving, puttingBack, finished}) writeAsOlderBuild(entry);

    const std::vector<std::string> unfinished = idsOf({moving.id, puttingBack.id});
    EXPECT_EQ(idsOf(history.interruptedEntryIds()), unfinished);
    std::vector<std::string> index = unfinished;
    index.push_back("complete");
    std::sort(index.begin(), index.end());
    EXPECT_EQ(namesIn(history.directory + "/.unfinished"), index);

    // Trusted now: an unmarked entry (as only an older build writes one) is
    // not read; one saved by this build is marked as it is written.
    FropHistoryEntry unmarked = entryAt(40, "Unmarked");
    unmarked.items = moving.items;
    writeAsOlderBuild(unmarked);
    FropHistoryEntry saved = entryAt(50, "Saved");
    saved.items = moving.items;
    history.save(saved);
    EXPECT_EQ(idsOf(history.interruptedEntryIds()), idsOf({moving.id, puttingBack.id, saved.id}));

    // A marker whose entry has no file is still one (a first save cut
    // short leaves it so): the recovery cleans up after that save, then
    // removes the marker.
    std::filesystem::remove(history.directory + "/" + moving.id.toString() + ".json");
    EXPECT_EQ(idsOf(history.interruptedEntryIds()), idsOf({moving.id, puttingBack.id, saved.id}));
}

}  // namespace
