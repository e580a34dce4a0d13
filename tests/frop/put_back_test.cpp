#include "frop/put_back.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "host/fs/file_status.h"
#include "support/fixtures.h"
#include "support/run_cost.h"
#include "frop/app_trash.h"
#include "frop/history_journal.h"
#include "frop/interrupted_moves.h"

namespace {

namespace fs = std::filesystem;
namespace fx = skarbo::testing;
using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::PutBackResult;
using skarbo::PutBackListener;
using skarbo::PutBackState;
using skarbo::ReviewItem;
using skarbo::putBackState;
namespace PutBack = skarbo::PutBack;

// A home whose application and three related items (a support folder, a
// preferences file, a cache folder) were fropped to its own Trash.
struct FroppedHome {
    fx::TempHome home;
    fx::ScopedEnv homeVariable{"HOME", home.path()};
    fx::ScopedEnv dataHome{"XDG_DATA_HOME", home / ".local/share"};
    std::string bundle;
    std::string support = home / "Library/Application Support/org.example.Example";
    std::string prefs = home / "Library/Preferences/org.example.Example.plist";
    std::string cache = home / "Library/Caches/org.example.Example";
    std::string trash = home / ".local/share/Trash";
    std::map<std::string, std::uint64_t> inodes;  // by original path, before the frop
    skarbo::UninstallReview review;
    FropHistoryEntry entry;

    // `byHost` host-specific preference files are fropped with the others.
    explicit FroppedHome(int byHost = 0) {
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(bundle + "/Contents/MacOS/Example", "binary");
        fx::writeFile(support + "/data.db", "support data");
        fx::writeFile(prefs, "<plist/>");
        fx::writeFile(cache + "/blob", "cached");
        for (int i = 0; i < byHost; ++i)
            fx::writeFile(home / "Library/Preferences/ByHost/org.example.Example." +
                              skarbo::host::Uuid::random().toString() + ".plist",
                          "<plist/>");
        review = skarbo::UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
        for (const auto& item : review.items) inodes[item.url] = skarbo::host::linkStatus(item.url)->inode;
        const auto result = skarbo::AppTrash::move(review.items, review.app, FropHistory());
        EXPECT_EQ(result.moved.size(), 4u + static_cast<std::size_t>(byHost));
        entry = reload();
    }

    FropHistoryEntry reload() const {
        const auto snapshot = FropHistory().load();
        EXPECT_EQ(snapshot.entries.size(), 1u);
        return snapshot.entries.empty() ? FropHistoryEntry() : snapshot.entries.front();
    }

    // Every entry of the history, newest first.
    std::vector<FropHistoryEntry> entries() const { return FropHistory().load().entries; }

    // Frops the item at `path` again, as it is now, in a frop of its own.
    FropHistoryEntry fropAgain(const std::string& path) const {
        ReviewItem item = *std::find_if(review.items.begin(), review.items.end(),
                                        [&](const ReviewItem& candidate) { return candidate.url == path; });
        item.stamp = *skarbo::FileStamp::capture(path);
        const auto result = skarbo::AppTrash::move({item}, review.app, FropHistory());
        EXPECT_EQ(result.moved.size(), 1u);
        return entries().front();
    }

    const FropHistoryEntry::Item& itemOf(const FropHistoryEntry& in, const std::string& path) const {
        return *std::find_if(in.items.begin(), in.items.end(), [&](const auto& item) { return item.originalPath == path; });
    }
};

std::vector<PutBackState> states(const FropHistoryEntry& entry) {
    std::vector<PutBackState> result;
    for (const auto& item : entry.items) result.push_back(putBackState(item));
    return result;
}

TEST(PutBackTest, AWholeEntryGoesBackRelatedItemsFirstAndTheBundleLast) {
    FroppedHome fixture;
    EXPECT_EQ(states(fixture.entry), std::vector<PutBackState>(4, PutBackState::inTrash));

    std::vector<std::string> order;
    const PutBackListener noteOrder = [&](const std::string& path) { order.push_back(path); };
    const PutBackResult result = PutBack::run(fixture.entry, FropHistory(), {}, noteOrder);

    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(result.historyError);
    // The entry holds the bundle first; it comes back last.
    EXPECT_EQ(order, (std::vector<std::string>{fixture.support, fixture.prefs, fixture.cache, fixture.bundle}));
    EXPECT_EQ(result.putBack, order);
    for (const auto& [path, inode] : fixture.inodes) EXPECT_EQ(skarbo::host::linkStatus(path)->inode, inode) << path;
    EXPECT_EQ(fx::readFile(fixture.support + "/data.db"), "support data");
    EXPECT_EQ(fx::readFile(fixture.bundle + "/Contents/MacOS/Example"), "binary");
    EXPECT_TRUE(fx::namesIn(fixture.trash + "/files").empty());
    EXPECT_TRUE(fx::namesIn(fixture.trash + "/info").empty());

    const FropHistoryEntry saved = fixture.reload();
    EXPECT_EQ(states(saved), std::vector<PutBackState>(4, PutBackState::putBack));
    for (const auto& item : saved.items) {
        ASSERT_TRUE(item.putBackDate) << item.originalPath;
        EXPECT_GE(*item.putBackDate, saved.date);
        EXPECT_EQ(item.outcome, FropHistoryEntry::Item::Outcome::moved);
    }

    // Nothing is left to put back; a second run does nothing.
    EXPECT_TRUE(PutBack::plan(saved).empty());
    EXPECT_TRUE(PutBack::run(saved, FropHistory()).putBack.empty());
}

TEST(PutBackTest, TheStateIsReadFromTheDisk) {
    FroppedHome fixture;
    auto entry = fixture.entry;
    auto& bundle = entry.items[0];
    ASSERT_EQ(bundle.originalPath, fixture.bundle);

    // An item the frop did not move has nothing to put back.
    auto failed = bundle;
    failed.outcome = FropHistoryEntry::Item::Outcome::failed;
    EXPECT_EQ(putBackState(failed), PutBackState::notMoved);

    // Back at its place by hand (as the desktop's Trash would put it back).
    fs::rename(*bundle.trashPath, fixture.bundle);
    EXPECT_EQ(putBackState(bundle), PutBackState::putBack);
    // A later item of the same name takes the freed Trash name: still back.
    fx::writeFile(*bundle.trashPath, "another item with that name");
    EXPECT_EQ(putBackState(bundle), PutBackState::putBack);

    // The Trash emptied of an item that never came back.
    const auto& cache = fixture.itemOf(entry, fixture.cache);
    fs::remove_all(*cache.trashPath);
    EXPECT_EQ(putBackState(cache), PutBackState::gone);
    // Another object at the original location is not the item.
    fx::writeFile(fixture.cache, "a new cache");
    EXPECT_EQ(putBackState(cache), PutBackState::gone);

    EXPECT_EQ(putBackState(fixture.itemOf(entry, fixture.prefs)), PutBackState::inTrash);
}

// Many items read together, their folders listed once: the same state as
// each read alone, in every state, before and after the listings.
TEST(PutBackTest, StatesReadTogetherAreTheStatesReadAlone) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    FroppedHome fixture;
    auto entry = fixture.entry;
    std::vector<FropHistoryEntry::Item> items(entry.items.begin(), entry.items.end());
    auto bundle = fixture.itemOf(entry, fixture.bundle);
    fs::rename(*bundle.trashPath, fixture.bundle);  // back by hand
    fs::remove_all(*fixture.itemOf(entry, fixture.cache).trashPath);  // gone
    auto failed = bundle;
    failed.outcome = Outcome::failed;
    items.push_back(failed);
    auto putBackBefore = fixture.itemOf(entry, fixture.support);
    putBackBefore.putBackDate = entry.date + 1;  // its Trash entry belongs to a later frop
    items.push_back(putBackBefore);
    auto moving = fixture.itemOf(entry, fixture.prefs);
    moving.outcome = Outcome::moving;
    moving.trashInfoPath = fixture.trash + "/info/" + fs::path(*moving.trashPath).filename().string() + ".trashinfo";
    items.push_back(moving);
    // Items whose Trash entries and original places hold nothing, beside
    // those that do, and in folders that are not there.
    for (int i = 0; i < 4; ++i) {
        auto absent = fixture.itemOf(entry, fixture.cache);
        absent.trashPath = fixture.trash + "/files/absent " + std::to_string(i);
        absent.originalPath = fixture.home / "Library/Caches/absent " + std::to_string(i);
        items.push_back(absent);
        absent.trashPath = fixture.home / "no Trash/files/absent " + std::to_string(i);
        absent.originalPath = fixture.home / "no Library/absent " + std::to_string(i);
        items.push_back(absent);
    }

    std::vector<PutBackState> expected;
    for (const auto& item : items) expected.push_back(putBackState(item));
    for (const PutBackState state : {PutBackState::notMoved, PutBackState::inTrash, PutBackState::putBack,
                                     PutBackState::gone})
        ASSERT_NE(std::find(expected.begin(), expected.end(), state), expected.end()) << skarbo::storedString(state);
    skarbo::PutBackStates together;
    for (unsigned round = 0; round < skarbo::host::FolderNames::kListAfter + 2; ++round)
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(together.of(items[i]), expected[i]) << items[i].originalPath << ", round " << round;
}

// The History window hands over the entry as its search narrowed it: the
// saved file keeps every item all the same. Items named but not in the
// Trash fail with the reason, and the others still go back.
TEST(PutBackTest, OnlyTheNamedItemsGoBackAndTheFileKeepsEveryItem) {
    FroppedHome fixture;
    auto narrowed = fixture.entry;
    narrowed.items = {fixture.itemOf(fixture.entry, fixture.prefs)};

    const PutBackResult result = PutBack::run(narrowed, FropHistory(), {fixture.prefs, fixture.support});
    EXPECT_EQ(result.putBack, (std::vector<std::string>{fixture.support, fixture.prefs}));
    const FropHistoryEntry saved = fixture.reload();
    ASSERT_EQ(saved.items.size(), 4u);
    EXPECT_EQ(states(saved), (std::vector<PutBackState>{PutBackState::inTrash, PutBackState::putBack,
                                                        PutBackState::putBack, PutBackState::inTrash}));
    EXPECT_FALSE(saved.items[0].putBackDate);

    fs::remove_all(fixture.home / "Library/Caches");
    const PutBackResult again = PutBack::run(saved, FropHistory(), {fixture.cache, fixture.prefs});
    ASSERT_EQ(again.failures.size(), 2u);
    EXPECT_EQ(again.failures[0],
              (PutBackResult::Failure{fixture.prefs, "The item is already back at its original location."}));
    EXPECT_EQ(again.failures[1].path, fixture.cache);
    EXPECT_EQ(again.failures[1].reason, "The folder “" + fixture.home.path() +
                                            "/Library/Caches” no longer exists. Skarbo never creates it again; make "
                                            "it yourself, or move the item out of the Trash by hand.");
    EXPECT_FALSE(fs::exists(fixture.home / "Library/Caches"));
    EXPECT_TRUE(again.putBack.empty());
}

// A put back killed at each step of an item: whatever the moment, the item
// reads where it is, and the next run puts back the rest and leaves no
// information file of an item that is back (a stale one would make the
// desktop's Trash list it).
TEST(PutBackTest, KilledInsideAPutBackTheNextRunFinishesIt) {
    struct Case {
        const char* mode;
        int at;
        bool renamed;  // the item in hand was back when the run was killed
    };
    const std::vector<Case> cases = {
        {"after-rename", 1, true}, {"after-rename", 4, true}, {"before-info", 1, true},
        {"before-info", 4, true},  {"before-rename", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.at));
        FroppedHome fixture;
        std::vector<std::string> args = {SKARBO_PUT_BACK_CHILD, c.mode, std::to_string(c.at)};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"HOME=" + fixture.home.path(),
                                        "XDG_DATA_HOME=" + fixture.home / ".local/share", "PATH=/usr/bin:/bin"};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, SKARBO_PUT_BACK_CHILD, nullptr, nullptr, argv.data(), envp.data()), 0);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Related items go first, in the entry's order, the bundle last.
        const std::vector<std::string> order = {fixture.support, fixture.prefs, fixture.cache, fixture.bundle};
        const std::string inHand = order.at(static_cast<std::size_t>(c.at - 1));
        const FropHistoryEntry loaded = fixture.reload();
        const auto& item = fixture.itemOf(loaded, inHand);
        EXPECT_EQ(putBackState(item), c.renamed ? PutBackState::putBack : PutBackState::inTrash);
        EXPECT_FALSE(item.putBackDate);
        if (c.renamed) {
            EXPECT_EQ(skarbo::host::linkStatus(inHand)->inode, fixture.inodes.at(inHand));
        }

        const PutBackResult rest = PutBack::run(loaded, FropHistory());
        EXPECT_TRUE(rest.failures.empty());
        EXPECT_FALSE(rest.historyError);
        EXPECT_EQ(rest.putBack.size(), 4u - static_cast<std::size_t>(c.at) + (c.renamed ? 0u : 1u));
        const FropHistoryEntry finished = fixture.reload();
        EXPECT_EQ(states(finished), std::vector<PutBackState>(4, PutBackState::putBack));
        for (const auto& record : finished.items) EXPECT_FALSE(record.puttingBack) << record.originalPath;
        EXPECT_TRUE(fx::namesIn(fixture.trash + "/info").empty());
        EXPECT_TRUE(fx::namesIn(fixture.trash + "/files").empty());
    }
}

// The identity of a Trash item outlives neither the Trash being emptied nor
// a put back: a later frop may leave another object, or the same one, at
// the same Trash name with the same inode. The older entry must not take it
// for its own, and restoring it must leave the later frop's item and its
// information file alone.
TEST(PutBackTest, AnEntryDoesNotTakeALaterFropsTrashItemForItsOwn) {
    struct Case {
        const char* name;
        // Makes the later frop of the cache; returns the older entry as the
        // test leaves it.
        std::function<FropHistoryEntry(FroppedHome&, FropHistoryEntry& later)> arrange;
    };
    const std::vector<Case> cases = {
        {"the Trash emptied and the freed inode given to a new cache",
         [](FroppedHome& f, FropHistoryEntry& later) {
             fs::remove_all(f.trash + "/files");
             fs::remove_all(f.trash + "/info");
             fx::writeFile(f.cache + "/blob", "a new cache");
             later = f.fropAgain(f.cache);
             // The file system gave the new cache the freed inode, and the
             // Trash the freed name: the older entry's stamp and location
             // now match the Trash item in all but its birth.
             FropHistoryEntry older = f.entries().back();
             auto& item = const_cast<FropHistoryEntry::Item&>(f.itemOf(older, f.cache));
             item.trashStamp = f.itemOf(later, f.cache).trashStamp;
             item.trashPath = f.itemOf(later, f.cache).trashPath;
             FropHistory().save(older);
             return older;
         }},
        {"put back, then fropped again to the same Trash name",
         [](FroppedHome& f, FropHistoryEntry& later) {
             EXPECT_EQ(PutBack::run(f.entry, FropHistory(), {f.cache}).putBack.size(), 1u);
             later = f.fropAgain(f.cache);
             return f.entries().back();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FroppedHome fixture;
        FropHistoryEntry later;
        const FropHistoryEntry older = c.arrange(fixture, later);
        const auto& mine = fixture.itemOf(older, fixture.cache);
        const auto& theirs = fixture.itemOf(later, fixture.cache);
        ASSERT_EQ(mine.trashPath, theirs.trashPath) << "the same Trash name";
        const std::string laterInfo = *theirs.trashInfoPath;

        EXPECT_NE(putBackState(mine), PutBackState::inTrash);
        EXPECT_EQ(putBackState(theirs), PutBackState::inTrash);
        EXPECT_TRUE(PutBack::refusal(mine, skarbo::host::currentTrashSettings()));
        const PutBackResult result = PutBack::run(older, FropHistory(), {fixture.cache});
        EXPECT_TRUE(result.putBack.empty());
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_TRUE(fs::exists(*theirs.trashPath));
        EXPECT_TRUE(fs::exists(laterInfo));
        EXPECT_FALSE(fs::exists(fixture.cache));
        EXPECT_EQ(putBackState(fixture.itemOf(fixture.entries().front(), fixture.cache)), PutBackState::inTrash);
    }
}

// A frop killed right after an item's rename leaves it "moving"; its
// information file and its Trash entry tell that it is in the Trash, and
// it goes back like any other.
TEST(PutBackTest, AnItemLeftMovingWhoseTrashEntryExistsIsInTheTrash) {
    FroppedHome fixture;
    FropHistoryEntry entry = fixture.entry;
    auto& cache = const_cast<FropHistoryEntry::Item&>(fixture.itemOf(entry, fixture.cache));
    cache.outcome = FropHistoryEntry::Item::Outcome::moving;
    cache.trashPath.reset();
    cache.trashStamp.reset();
    cache.trashBorn.reset();
    cache.trashDeletionDate.reset();
    FropHistory().save(entry);

    EXPECT_EQ(putBackState(cache), PutBackState::inTrash);
    EXPECT_EQ(PutBack::plan(entry).size(), 4u);
    const PutBackResult result = PutBack::run(entry, FropHistory(), {fixture.cache});
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.putBack, std::vector<std::string>{fixture.cache});
    EXPECT_EQ(skarbo::host::linkStatus(fixture.cache)->inode, fixture.inodes.at(fixture.cache));
    EXPECT_EQ(putBackState(fixture.itemOf(fixture.reload(), fixture.cache)), PutBackState::putBack);
}

// A put back, and the recovery that every run starts with, keep out of an
// entry another run holds: a frop still moving its items, or another put
// back.
TEST(PutBackTest, AnEntryAnotherRunHoldsIsLeftAlone) {
    {
        SCOPED_TRACE("another put back holds the entry");
        FroppedHome fixture;
        const FropHistory history;
        FropHistory::Journal other(history);
        ASSERT_TRUE(other.lockEntry(fixture.entry.id));
        const PutBackResult result = PutBack::run(fixture.entry, FropHistory());
        EXPECT_TRUE(result.putBack.empty());
        EXPECT_EQ(result.historyError, skarbo::entryBusyMessage());
        EXPECT_EQ(states(fixture.reload()), std::vector<PutBackState>(4, PutBackState::inTrash));
    }
    {
        SCOPED_TRACE("a frop still moving its items");
        fx::TempHome home;
        fx::ScopedEnv homeVariable{"HOME", home.path()};
        fx::ScopedEnv dataHome{"XDG_DATA_HOME", home / ".local/share"};
        const std::string bundle =
            fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(home / "Library/Caches/org.example.Example/blob", "cached");
        fx::writeFile(home / "Library/Preferences/org.example.Example.plist", "<plist/>");
        const auto review = skarbo::UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
        ASSERT_EQ(review.items.size(), 3u);
        std::vector<std::optional<std::string>> busy;
        std::vector<bool> infoKept;
        skarbo::AppTrashSeams seams;
        seams.beforeRename = [&](const std::string&) {
            // A second run starting now: its recovery, then a put back of
            // the entry being written.
            skarbo::recoverInterruptedMoves(FropHistory());
            const auto running = FropHistory().load().entries.front();
            busy.push_back(PutBack::run(running, FropHistory()).historyError);
            const auto moving = std::find_if(running.items.begin(), running.items.end(), [](const auto& item) {
                return item.outcome == FropHistoryEntry::Item::Outcome::moving;
            });
            infoKept.push_back(moving != running.items.end() && moving->trashInfoPath &&
                               fs::exists(*moving->trashInfoPath));
        };
        const auto result = skarbo::AppTrash::move(review.items, review.app, FropHistory(), seams);
        EXPECT_EQ(result.moved.size(), 3u);
        EXPECT_EQ(busy, std::vector<std::optional<std::string>>(3, skarbo::entryBusyMessage()));
        EXPECT_EQ(infoKept, std::vector<bool>(3, true));
        const auto entry = FropHistory().load().entries.front();
        for (const auto& item : entry.items) {
            EXPECT_EQ(putBackState(item), PutBackState::inTrash) << item.originalPath;
            EXPECT_TRUE(fs::exists(*item.trashInfoPath)) << item.originalPath;
        }
    }
}

// A save of the entry that fails: the first, which marks every item before
// any rename, leaves everything in the Trash and says why for each item; a
// later one stops nothing, and the run still ends with every mark cleared.
TEST(PutBackTest, AFailedSaveOfTheEntry) {
    const std::string full = "The disk is full.";
    const std::string stays =
        "The history could not be written before the item was put back, so it stays in the Trash: " + full;
    const struct {
        int failingSave;
        bool moved;  // the items went back
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingSave);
        FroppedHome fixture;
        const PutBackResult result =
            PutBack::run(fixture.entry, FropHistory(FropHistory::defaultDirectory(), {},
                                                    skarbo::FropHistorySeams::failingSave(c.failingSave, full)));
        const FropHistoryEntry saved = fixture.reload();
        for (const auto& item : saved.items) EXPECT_FALSE(item.puttingBack) << item.originalPath;
        if (!c.moved) {
            EXPECT_TRUE(result.putBack.empty());
            EXPECT_FALSE(result.historyError);
            ASSERT_EQ(result.failures.size(), 4u);
            for (const auto& failure : result.failures) EXPECT_EQ(failure.reason, stays) << failure.path;
            EXPECT_EQ(saved, fixture.entry);
            EXPECT_EQ(states(saved), std::vector<PutBackState>(4, PutBackState::inTrash));
        } else {
            EXPECT_EQ(result.putBack.size(), 4u);
            EXPECT_TRUE(result.failures.empty());
            EXPECT_EQ(result.historyError, full);
            EXPECT_EQ(states(saved), std::vector<PutBackState>(4, PutBackState::putBack));
            EXPECT_TRUE(fx::namesIn(fixture.trash + "/info").empty());
        }
    }
}

// A put back of a whole frop of 4 items and `byHost` host-specific
// preference files.
fx::RunCost costOfAPutBack(int byHost) {
    FroppedHome fixture(byHost);
    fx::RunCost cost;
    cost.items = fixture.entry.items.size();
    skarbo::FropHistorySeams seams;
    seams.writeFault = [&](skarbo::host::AtomicWriteStep step) {
        if (step == skarbo::host::AtomicWriteStep::sync || step == skarbo::host::AtomicWriteStep::syncFolder)
            ++cost.flushes;
        return 0;
    };
    const auto before = fx::bytesWrittenSoFar();
    const PutBackResult result = PutBack::run(fixture.entry, FropHistory(FropHistory::defaultDirectory(), {}, seams));
    const auto after = fx::bytesWrittenSoFar();
    EXPECT_EQ(result.putBack.size(), cost.items);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(result.historyError);
    EXPECT_EQ(states(fixture.reload()), std::vector<PutBackState>(cost.items, PutBackState::putBack));
    if (before && after) cost.bytes = *after - *before;
    return cost;
}

// What a put back writes to the history, and how often it flushes it, per
// item, does not grow with the entry: putting back 200 items costs per item
// what putting back 10 does, give or take the fixed part of a run.
TEST(PutBackTest, TheCostOfEachItemDoesNotGrowWithTheEntry) {
    if (!fx::bytesWrittenSoFar()) GTEST_SKIP() << "this kernel keeps no count of bytes written";
    const fx::RunCost small = costOfAPutBack(6);
    const fx::RunCost large = costOfAPutBack(196);
    ASSERT_EQ(small.items, 10u);
    ASSERT_EQ(large.items, 200u);
    fx::expectCostPerItemDoesNotGrow(small, large);
}

}  // namespace
