#include "frop/history_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frop/history_codec.h"
#include "frop/unfinished_entries.h"
#include "history_sample.h"
#include "host/storage/atomic_write_seams.h"
#include "support/fixtures.h"

namespace {

using skarbo::FileStamp;
using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::FropHistorySeams;
using skarbo::ReviewItem;
using skarbo::testing::entryAt;
using skarbo::testing::kSampleId;
using skarbo::testing::queuedSampleEntry;
using skarbo::testing::sampleEntry;
using Outcome = FropHistoryEntry::Item::Outcome;
constexpr std::string_view kIndex = skarbo::UnfinishedEntries::kFolderName;
namespace fx = skarbo::testing;

// The first and last offsets at which two files of the same size differ;
// nothing when they are equal.
std::optional<std::pair<std::size_t, std::size_t>> changedRange(const std::string& before, const std::string& after) {
    std::optional<std::pair<std::size_t, std::size_t>> range;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) range = std::pair{range ? range->first : i, i};
    return range;
}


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
        EXPECT_EQ(fx::namesIn(history.directory),
                  (std::vector<std::string>{std::string(kIndex), std::string(kSampleId) + ".json"}));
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
    EXPECT_EQ(fx::namesIn(history.directory),
              (std::vector<std::string>{std::string(kIndex), std::string(kSampleId) + ".json"}));
    // Finished, the entry leaves the index it joined with its first
    // "moving"; the index, made with the History, is complete.
    EXPECT_EQ(fx::namesIn(history.directory + "/" + std::string(kIndex)),
              std::vector<std::string>{std::string(skarbo::UnfinishedEntries::kCompleteMark)});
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
        FropHistorySeams seams;
        seams.writeFault = [&](skarbo::host::AtomicWriteStep step) {
            return failFlush && step == skarbo::host::AtomicWriteStep::syncFolder ? EIO : 0;
        };
        const FropHistory history(root / "History", {}, seams);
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
    EXPECT_EQ(fx::namesIn(history.directory),
              (std::vector<std::string>{std::string(kIndex), std::string(kSampleId) + ".json"}));
}

// A write of one slot cut short at any byte (a kill inside the write, a
// power cut that kept part of it) leaves the slot half old, half new. The
// file must read as the entry before the write, the entry after it, or not
// at all, never as a third entry: an item "moved" without its Trash
// location, say, would hide an item that sits in the Trash. A file that
// does not read is mended from the copy aside by the next run.
TEST(HistoryJournal, ASlotWriteCutShortAtAnyByteReadsAsBeforeOrAfterOrNotAtAll) {
    using Item = FropHistoryEntry::Item;
    struct Case {
        const char* name;
        std::size_t pathLength;
        std::function<void(Item&)> before;
        std::function<void(Item&)> after;
    };
    const auto moving = [](Item& item) {
        item.outcome = Outcome::moving;
        item.trashInfoPath = "/home/ada/.local/share/Trash/info/" + std::string(20, 'n') + ".trashinfo";
    };
    const auto moved = [&](Item& item) {
        moving(item);
        item.outcome = Outcome::moved;
        item.trashPath = "/home/ada/.local/share/Trash/files/" + std::string(20, 'n');
        item.trashStamp = FileStamp{64769, 1234567, 0040000, 0};
        item.trashBorn = 1765000000123456789;
        item.trashDeletionDate = "2026-12-14T19:30:00";
    };
    const std::vector<Case> cases = {
        {"queued to moving", 40, [](Item&) {}, moving},
        {"moving to moved", 40, moving, moved},
        {"moving to moved, a long path", 700, moving, moved},
        {"moving to failed", 40, moving,
         [](Item& item) {
             item.outcome = Outcome::failed;
             item.errorMessage = "The item could not be moved to the Trash: Permission denied";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FropHistoryEntry before = sampleEntry();
        before.items.clear();
        for (int i = 0; i < 7; ++i) {
            Item item;
            item.originalPath = "/home/ada/Library/Caches/" + std::string(c.pathLength, static_cast<char>('a' + i % 26));
            item.kind = ReviewItem::Kind::caches;
            before.items.push_back(item);
        }
        const std::size_t changed = 5;
        c.before(before.items[changed]);
        FropHistoryEntry after = before;
        c.after(after.items[changed]);

        const auto slotted = skarbo::encodeSlottedHistoryEntry(before);
        ASSERT_TRUE(slotted);
        const auto slot = skarbo::encodeHistorySlot(after, changed, slotted->slotSize);
        ASSERT_TRUE(slot);
        const std::size_t offset = slotted->firstSlot + changed * slotted->slotSize;
        // Past the last byte that differs, every cut reads as the whole write.
        std::size_t last = 0;
        for (std::size_t i = 0; i < slot->size(); ++i)
            if ((*slot)[i] != slotted->bytes[offset + i]) last = i + 1;
        std::size_t unreadable = 0;
        for (std::size_t cut = 0; cut <= last; ++cut) {
            std::string torn = slotted->bytes;
            torn.replace(offset, cut, slot->substr(0, cut));
            const auto read = skarbo::decodeHistoryEntry(torn);
            if (!read) {
                ++unreadable;
                continue;
            }
            EXPECT_TRUE(*read == before || *read == after) << "cut after " << cut << " bytes reads as a third entry";
        }
        EXPECT_GT(unreadable, 0u);
    }
}

// The slotted form of a build that kept no slot checks still reads, and a
// file whose header promises checks does not read without them.
TEST(HistoryJournal, SlotsWithoutChecksReadOnlyWhereTheHeaderPromisesNone) {
    const FropHistoryEntry entry = sampleEntry();
    const auto slotted = skarbo::encodeSlottedHistoryEntry(entry);
    ASSERT_TRUE(slotted);
    ASSERT_EQ(skarbo::decodeHistoryEntry(slotted->bytes), entry);
    // Every key renamed in place to one no build knows, so the layout stays.
    const auto renamed = [](std::string text, const std::string& key) {
        const std::string from = "\"" + key + "\": ";
        const std::string to = "\"" + key + "X\":";
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) text.replace(at, from.size(), to);
        return text;
    };
    EXPECT_FALSE(skarbo::decodeHistoryEntry(renamed(slotted->bytes, "slotCheck")));
    EXPECT_EQ(skarbo::decodeHistoryEntry(renamed(renamed(slotted->bytes, "slotCheck"), "slotChecks")), entry);
}

}  // namespace
