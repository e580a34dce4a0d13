#include "frop/app_trash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "host/storage/atomic_write_seams.h"
#include "host/storage/open_folder.h"
#include "support/fixtures.h"
#include "support/run_cost.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "frop/unfinished_entries.h"

namespace {

namespace fs = std::filesystem;
namespace fx = skarbo::testing;
using skarbo::AppTrashSeams;
using skarbo::AppTrash::move;
using skarbo::FileStamp;
using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::FropHistorySeams;
using skarbo::InstalledApp;
using skarbo::ReviewItem;
using skarbo::TrashResult;
using skarbo::UninstallReview;
using skarbo::UninstallScanner;
using Kind = ReviewItem::Kind;
using Outcome = FropHistoryEntry::Item::Outcome;

const std::string kChanged = "This item changed after the scan. Scan the app again to review it.";

std::vector<std::string> urls(const std::vector<ReviewItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.url);
    return result;
}

std::vector<std::string> failedUrls(const TrashResult& result) {
    std::vector<std::string> urlsOut;
    for (const auto& failure : result.failures) urlsOut.push_back(failure.item.url);
    return urlsOut;
}

std::vector<Outcome> outcomes(const FropHistoryEntry& entry) {
    std::vector<Outcome> result;
    for (const auto& item : entry.items) result.push_back(item.outcome);
    return result;
}

std::string outcomeText(const std::vector<Outcome>& list) {
    std::string text;
    for (const auto outcome : list) text += std::string(skarbo::storedString(outcome)) + " ";
    return text;
}

// The one history file in `folder`, decoded; nothing when there is no file.
// More than one file, or a file that does not decode, fails the test. The
// index of unfinished entries is not a file of the History.
std::optional<FropHistoryEntry> historyFile(const std::string& folder) {
    if (!fs::exists(folder)) return std::nullopt;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != skarbo::UnfinishedEntries::kFolderName) files.push_back(entry.path());
    if (files.empty()) return std::nullopt;
    EXPECT_EQ(files.size(), 1u) << "one frop writes one file, and leaves no temporary file behind";
    const auto decoded = skarbo::decodeHistoryEntry(fx::readFile(files.front().string()));
    EXPECT_TRUE(decoded.has_value()) << files.front();
    EXPECT_EQ(files.front().filename().string(), decoded ? decoded->id.toString() + ".json" : "");
    return decoded;
}

// A home with one application and three related items found by its bundle
// identifier: a support folder, a preferences file and a cache folder. HOME
// and XDG_DATA_HOME point into it, so the Trash is its own.
struct AppHome {
    fx::TempHome home;
    fx::ScopedEnv homeVariable{"HOME", home.path()};
    fx::ScopedEnv dataHome{"XDG_DATA_HOME", home / ".local/share"};
    std::string bundle;
    std::string support = home / "Library/Application Support/org.example.Example";
    std::string prefs = home / "Library/Preferences/org.example.Example.plist";
    std::string cache = home / "Library/Caches/org.example.Example";
    std::string historyFolder = home / "history";
    std::string trashFiles = home / ".local/share/Trash/files";
    UninstallReview review;

    AppHome() {
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(bundle + "/Contents/MacOS/Example", "binary");
        fx::writeFile(support + "/data.db", "support data");
        fx::writeFile(prefs, "<plist/>");
        fx::writeFile(cache + "/blob", "cached");
        review = UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
    }

    const ReviewItem& item(const std::string& url) const {
        const auto found = std::find_if(review.items.begin(), review.items.end(),
                                        [&](const ReviewItem& i) { return i.url == url; });
        if (found == review.items.end()) throw std::runtime_error("not in the review: " + url);
        return *found;
    }
    std::vector<ReviewItem> items(const std::vector<std::string>& paths) const {
        std::vector<ReviewItem> result;
        for (const auto& path : paths) result.push_back(item(path));
        return result;
    }
};

// Notes every item handed to the Trash (after its re-check passed).
AppTrashSeams recording(std::vector<std::string>& calls) {
    AppTrashSeams seams;
    seams.refuse = [&calls](const std::string& path) -> std::optional<std::string> {
        calls.push_back(path);
        return std::nullopt;
    };
    return seams;
}

// The same, except that the paths in `refused` fail with `reason`.
AppTrashSeams refusing(std::vector<std::string> refused, std::string reason, std::vector<std::string>& calls) {
    AppTrashSeams seams;
    seams.refuse = [refused = std::move(refused), reason = std::move(reason),
                    &calls](const std::string& path) -> std::optional<std::string> {
        calls.push_back(path);
        if (std::find(refused.begin(), refused.end(), path) != refused.end()) return reason;
        return std::nullopt;
    };
    return seams;
}

TEST(AppTrashTest, AnEmptySelectionDoesNothingAndWritesNoFile) {
    AppHome fixture;
    int saves = 0;
    const auto countSaves = [&](const FropHistoryEntry&) { ++saves; };
    const TrashResult result = move({}, fixture.review.app, FropHistory(fixture.historyFolder, countSaves));
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_FALSE(result.historyError);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(fs::exists(fixture.historyFolder));
}

// The bundle goes first in the moves, the journal and the result; each step
// is on disk before the next begins, and each moved item is recorded where it
// landed with the identity it has there.
TEST(AppTrashTest, MovesTheBundleFirstAndJournalsEveryStepBeforeTheNext) {
    AppHome fixture;
    std::vector<std::vector<Outcome>> saved;
    const FropHistory history(fixture.historyFolder,
                              [&](const FropHistoryEntry& entry) { saved.push_back(outcomes(entry)); });

    // When an item is handed to the Trash, the file already says "moving" for it.
    std::vector<std::string> calls;
    std::vector<std::vector<Outcome>> onDiskAtMove;
    AppTrashSeams watched;
    watched.refuse = [&](const std::string& path) -> std::optional<std::string> {
        const auto entry = historyFile(fixture.historyFolder);
        onDiskAtMove.push_back(entry ? outcomes(*entry) : std::vector<Outcome>{});
        calls.push_back(path);
        return std::nullopt;
    };

    const auto given = fixture.items({fixture.support, fixture.bundle, fixture.cache});
    const TrashResult result = move(given, fixture.review.app, history, watched);

    const std::vector<std::string> order = {fixture.bundle, fixture.support, fixture.cache};
    EXPECT_EQ(calls, order);
    EXPECT_EQ(urls(result.moved), order);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_FALSE(result.historyError);

    // The bundle moves alone; the rest is one batch, whose "moving" goes
    // with the bundle's outcome in one save.
    using enum Outcome;
    const std::vector<std::vector<Outcome>> expectedSaves = {
        {queued, queued, queued}, {moving, queued, queued}, {moved, moving, moving}, {moved, moved, moved}};
    EXPECT_EQ(saved, expectedSaves);
    const std::vector<std::vector<Outcome>> expectedAtMove = {
        {moving, queued, queued}, {moved, moving, moving}, {moved, moving, moving}};
    EXPECT_EQ(onDiskAtMove, expectedAtMove);
    // The finished entry leaves the index of unfinished entries, complete
    // since the run made the History.
    EXPECT_EQ(fx::namesIn(fixture.historyFolder + "/" + std::string(skarbo::UnfinishedEntries::kFolderName)),
              std::vector<std::string>{std::string(skarbo::UnfinishedEntries::kCompleteMark)});

    const auto entry = historyFile(fixture.historyFolder);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->appName, "Example");
    EXPECT_EQ(entry->bundleIdentifier, "org.example.Example");
    ASSERT_EQ(entry->items.size(), 3u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& item = entry->items[i];
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(item.originalPath, order[i]);
        EXPECT_EQ(item.kind, fixture.item(order[i]).kind);
        EXPECT_EQ(item.outcome, Outcome::moved);
        EXPECT_FALSE(item.errorMessage);
        EXPECT_FALSE(fs::exists(fs::symlink_status(order[i])));
        ASSERT_TRUE(item.trashPath);
        EXPECT_EQ(fs::path(*item.trashPath).parent_path(), fixture.trashFiles);
        // A rename keeps the object: the stamp at the Trash location is the
        // one the scan took, and it is the one recorded.
        EXPECT_EQ(item.trashStamp, FileStamp::capture(*item.trashPath));
        EXPECT_EQ(item.trashStamp, fixture.item(order[i]).stamp);
    }
    EXPECT_EQ(entry->items[0].kind, Kind::application);
    // The support folder and the cache share a name: each is where its own record says.
    EXPECT_EQ(fx::readFile(entry->items[1].trashPath.value_or("") + "/data.db"), "support data");
    EXPECT_EQ(fx::readFile(entry->items[2].trashPath.value_or("") + "/blob"), "cached");
}

// When the bundle cannot go, nothing after it is touched.
TEST(AppTrashTest, ABundleThatFailsLeavesItsRelatedFilesInPlace) {
    struct Case {
        const char* name;
        bool replaceBundle;  // a real failure: the bundle changed after the scan
        std::string expectedReason;
    };
    const std::vector<Case> cases = {
        {"refused by the Trash", false, "“Example.app” could not be moved to the Trash: No space left on device"},
        {"changed after the scan", true, kChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHome fixture;
        if (c.replaceBundle) {
            fs::rename(fixture.bundle, fixture.bundle + ".old");
            fx::makeBundle(fixture.home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        }
        std::vector<std::string> calls;
        const auto given = fixture.items({fixture.support, fixture.cache, fixture.bundle});
        const TrashResult result = move(given, fixture.review.app, FropHistory(fixture.historyFolder),
                                        refusing({fixture.bundle}, c.expectedReason, calls));

        EXPECT_EQ(calls, c.replaceBundle ? std::vector<std::string>{} : std::vector<std::string>{fixture.bundle});
        EXPECT_TRUE(result.moved.empty());
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].item, fixture.item(fixture.bundle));
        EXPECT_EQ(result.failures[0].reason, c.expectedReason);
        EXPECT_EQ(urls(result.skipped), (std::vector<std::string>{fixture.support, fixture.cache}));
        EXPECT_FALSE(result.historyError);

        for (const auto& path : {fixture.bundle, fixture.support, fixture.cache}) EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(fx::readFile(fixture.support + "/data.db"), "support data");

        const auto entry = historyFile(fixture.historyFolder);
        ASSERT_TRUE(entry);
        using enum Outcome;
        EXPECT_EQ(outcomes(*entry), (std::vector<Outcome>{failed, skipped, skipped}));
        EXPECT_EQ(entry->items[0].errorMessage, c.expectedReason);
        for (const auto& item : entry->items) {
            EXPECT_FALSE(item.trashPath);
            EXPECT_FALSE(item.trashStamp);
        }
        EXPECT_FALSE(entry->items[1].errorMessage);
        EXPECT_FALSE(entry->items[2].errorMessage);
    }
}

TEST(AppTrashTest, ARelatedFileThatFailsDoesNotStopTheNext) {
    AppHome fixture;
    std::vector<std::string> calls;
    const auto given = fixture.items({fixture.bundle, fixture.support, fixture.prefs, fixture.cache});
    const TrashResult result = move(given, fixture.review.app, FropHistory(fixture.historyFolder),
                                    refusing({fixture.support}, "Input/output error", calls));

    EXPECT_EQ(calls, (std::vector<std::string>{fixture.bundle, fixture.support, fixture.prefs, fixture.cache}));
    EXPECT_EQ(urls(result.moved), (std::vector<std::string>{fixture.bundle, fixture.prefs, fixture.cache}));
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].item.url, fixture.support);
    EXPECT_EQ(result.failures[0].reason, "Input/output error");
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_FALSE(result.historyError);
    EXPECT_TRUE(fs::exists(fixture.support + "/data.db"));

    const auto entry = historyFile(fixture.historyFolder);
    ASSERT_TRUE(entry);
    using enum Outcome;
    EXPECT_EQ(outcomes(*entry), (std::vector<Outcome>{moved, failed, moved, moved}));
    EXPECT_EQ(entry->items[1].errorMessage, "Input/output error");
    EXPECT_FALSE(entry->items[1].trashPath);
    EXPECT_FALSE(entry->items[2].errorMessage);
}

// An item that is no longer the object the scan saw is refused, whatever
// happened to it; the run goes on with the next item.
TEST(AppTrashTest, AnItemChangedAfterTheScanIsNotMoved) {
    struct Case {
        const char* name;
        // Changes the cache folder (or what is above it) after the scan;
        // returns where the scanned object now is, if anywhere.
        std::optional<std::string> (*change)(const AppHome&);
    };
    const std::vector<Case> cases = {
        {"replaced by a new folder of the same name",
         [](const AppHome& f) -> std::optional<std::string> {
             fs::rename(f.cache, f.cache + ".old");  // kept, so the new folder cannot reuse its inode
             fx::writeFile(f.cache + "/blob", "new");
             return f.cache + ".old";
         }},
        {"replaced by a file of the same name",
         [](const AppHome& f) -> std::optional<std::string> {
             fs::rename(f.cache, f.cache + ".old");
             fx::writeFile(f.cache, "a file now");
             return f.cache + ".old";
         }},
        {"deleted",
         [](const AppHome& f) -> std::optional<std::string> {
             fs::remove_all(f.cache);
             return std::nullopt;
         }},
        {"replaced by a symbolic link to itself moved elsewhere",
         [](const AppHome& f) -> std::optional<std::string> {
             fs::rename(f.cache, f.home / "elsewhere");
             fx::makeSymlink(f.home / "elsewhere", f.cache);
             return f.home / "elsewhere";
         }},
        // The same object is still reached through the path, so its stamp
        // is unchanged: only the link on the way tells.
        {"its parent folder became a symbolic link",
         [](const AppHome& f) -> std::optional<std::string> {
             fs::rename(f.home / "Library/Caches", f.home / "Caches elsewhere");
             fx::makeSymlink(f.home / "Caches elsewhere", f.home / "Library/Caches");
             return f.home / "Caches elsewhere/org.example.Example";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHome fixture;
        const auto scanned = c.change(fixture);

        std::vector<std::string> calls;
        const auto given = fixture.items({fixture.bundle, fixture.cache, fixture.prefs});
        const TrashResult result =
            move(given, fixture.review.app, FropHistory(fixture.historyFolder), recording(calls));

        EXPECT_EQ(calls, (std::vector<std::string>{fixture.bundle, fixture.prefs}));
        EXPECT_EQ(urls(result.moved), (std::vector<std::string>{fixture.bundle, fixture.prefs}));
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].item.url, fixture.cache);
        EXPECT_EQ(result.failures[0].reason, kChanged);
        EXPECT_TRUE(result.skipped.empty());

        if (scanned) {
            EXPECT_EQ(fx::readFile(*scanned + "/blob"), "cached");
        }
        std::vector<std::string> inTrash;
        for (const auto& trashed : fs::directory_iterator(fixture.trashFiles))
            inTrash.push_back(trashed.path().filename().string());
        std::sort(inTrash.begin(), inTrash.end());
        EXPECT_EQ(inTrash, (std::vector<std::string>{"Example.app", "org.example.Example.plist"}));

        const auto entry = historyFile(fixture.historyFolder);
        ASSERT_TRUE(entry);
        using enum Outcome;
        EXPECT_EQ(outcomes(*entry), (std::vector<Outcome>{moved, failed, moved}));
        EXPECT_EQ(entry->items[1].errorMessage, kChanged);
        EXPECT_FALSE(entry->items[1].trashPath);
    }
}

TEST(AppTrashTest, AMoveThatReportsNoLocationIsRecordedWithoutOne) {
    AppHome fixture;
    // The item really leaves, but the host says nothing of where it went.
    AppTrashSeams silent;
    silent.afterRename = [](const std::string&, std::optional<std::string>& location) { location.reset(); };
    const TrashResult result =
        move(fixture.items({fixture.bundle, fixture.prefs}), fixture.review.app, FropHistory(fixture.historyFolder), silent);
    EXPECT_EQ(urls(result.moved), (std::vector<std::string>{fixture.bundle, fixture.prefs}));
    EXPECT_TRUE(result.failures.empty());

    const auto entry = historyFile(fixture.historyFolder);
    ASSERT_TRUE(entry);
    for (const auto& item : entry->items) {
        EXPECT_EQ(item.outcome, Outcome::moved);
        EXPECT_FALSE(item.trashPath);
        EXPECT_FALSE(item.trashStamp);
        EXPECT_FALSE(item.errorMessage);
    }
}

TEST(AppTrashTest, AHistoryFolderThatCannotBeCreatedStopsEverything) {
    AppHome fixture;
    fx::writeFile(fixture.home / "not-a-folder", "");
    const std::string folder = fixture.home / "not-a-folder/History";

    // What the host says about that folder, found on its own.
    std::string hostMessage;
    if (const auto created = skarbo::host::createFolders(folder, 0700); !created) hostMessage = created.error().message;
    ASSERT_NE(hostMessage.find("Not a directory"), std::string::npos) << hostMessage;

    std::vector<std::string> calls;
    const TrashResult result = move(fixture.items({fixture.cache, fixture.bundle, fixture.prefs}), fixture.review.app,
                                    FropHistory(folder), recording(calls));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(urls(result.skipped), (std::vector<std::string>{fixture.bundle, fixture.cache, fixture.prefs}));
    EXPECT_EQ(result.historyError, hostMessage);
    for (const auto& path : {fixture.bundle, fixture.cache, fixture.prefs}) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fx::readFile(fixture.home / "not-a-folder").empty());
}

// A failed journal write stops the run at once. For each save of a run, in
// turn, that save fails: the result tells what moved and what never got its
// turn, and the file keeps the version of the save before.
TEST(AppTrashTest, AFailedJournalWriteStopsTheRunWhereverItHappens) {
    using enum Outcome;
    struct Case {
        bool bundleRefused;  // the Trash refuses the bundle: three saves, the last writes "skipped"
        int failingSave;
        std::size_t movedCount;           // the first items of the run, in order
        bool bundleFailed;                // the bundle is in failures
        std::vector<Outcome> onDisk;      // empty: no file at all
    };
    const std::vector<Case> cases = {
        // Every item moves: saves are "queued", then "moving" for the
        // bundle, its "moved" with "moving" for the batch of the rest, and
        // their outcomes.
        {false, 1, 0, false, {}},
        {false, 2, 0, false, {queued, queued, queued}},
        {false, 3, 1, false, {moving, queued, queued}},
        {false, 4, 3, false, {moved, moving, moving}},
        // The bundle is refused: "queued", "moving", then "failed" with the rest "skipped".
        {true, 1, 0, false, {}},
        {true, 2, 0, false, {queued, queued, queued}},
        {true, 3, 0, true, {moving, queued, queued}},
    };
    const std::string message = "Could not write the history: No space left on device";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bundleRefused ? "bundle refused" : "all move") + ", failing save " +
                     std::to_string(c.failingSave));
        AppHome fixture;
        const FropHistory history(fixture.historyFolder, {}, FropHistorySeams::failingSave(c.failingSave, message));
        std::vector<std::string> calls;
        const std::vector<std::string> order = {fixture.bundle, fixture.support, fixture.cache};
        const TrashResult result =
            move(fixture.items({fixture.support, fixture.cache, fixture.bundle}), fixture.review.app, history,
                 refusing(c.bundleRefused ? std::vector<std::string>{fixture.bundle} : std::vector<std::string>{},
                              "refused", calls));

        EXPECT_EQ(result.historyError, message);
        const std::vector<std::string> movedExpected(order.begin(), order.begin() + static_cast<long>(c.movedCount));
        EXPECT_EQ(urls(result.moved), movedExpected);
        EXPECT_EQ(failedUrls(result), c.bundleFailed ? std::vector<std::string>{fixture.bundle} : std::vector<std::string>{});
        const std::size_t attempted = c.movedCount + (c.bundleFailed ? 1 : 0);
        EXPECT_EQ(urls(result.skipped), std::vector<std::string>(order.begin() + static_cast<long>(attempted), order.end()));

        // Nothing is handed to the Trash after the failed write.
        EXPECT_EQ(calls, std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(attempted)));
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(fs::exists(order[i]), i >= c.movedCount) << order[i];

        const auto entry = historyFile(fixture.historyFolder);
        if (c.onDisk.empty()) {
            EXPECT_FALSE(entry) << outcomeText(outcomes(*entry));
        } else {
            ASSERT_TRUE(entry);
            EXPECT_EQ(outcomes(*entry), c.onDisk) << outcomeText(outcomes(*entry));
            for (std::size_t i = 0; i < entry->items.size(); ++i)
                EXPECT_EQ(entry->items[i].trashPath.has_value(), c.onDisk[i] == moved) << i;
        }
    }
}

}  // namespace

// Whatever is swapped on an item's path after its re-check, the rename
// moves nothing, and no save of the run follows the swap. The item is the
// last of the run, so that a swap above the Library stops no other one.
TEST(AppTrashTest, ASwapOnThePathBetweenTheRecheckAndTheRenameFailsTheItem) {
    struct Case {
        const char* name;
        // Swaps something on the support folder's path; `decoy` is a folder
        // holding a look-alike of the support folder.
        void (*swap)(const AppHome&, const std::string& decoy);
        // Where the scanned support folder is afterwards.
        std::string (*scannedNow)(const AppHome&);
        // Where the look-alike is afterwards, in the home.
        const char* decoyNow;
    };
    const auto supportMoved = [](const AppHome& f) { return f.home / "Library/Support moved/org.example.Example"; };
    const std::vector<Case> cases = {
        {"its parent folder swapped for a symbolic link",
         [](const AppHome& f, const std::string& decoy) {
             fs::rename(f.home / "Library/Application Support", f.home / "Library/Support moved");
             fx::makeSymlink(decoy, f.home / "Library/Application Support");
         },
         supportMoved, "decoy/org.example.Example"},
        {"its parent folder swapped for another folder",
         [](const AppHome& f, const std::string& decoy) {
             fs::rename(f.home / "Library/Application Support", f.home / "Library/Support moved");
             fs::rename(decoy, f.home / "Library/Application Support");
         },
         supportMoved, "Library/Application Support/org.example.Example"},
        {"a folder higher up swapped for a symbolic link",
         [](const AppHome& f, const std::string& decoy) {
             fs::rename(f.home / "Library", f.home / "Library moved");
             fx::makeFolders(decoy + "/Application Support");
             fs::rename(decoy + "/org.example.Example", decoy + "/Application Support/org.example.Example");
             fx::makeSymlink(decoy, f.home / "Library");
         },
         [](const AppHome& f) { return f.home / "Library moved/Application Support/org.example.Example"; },
         "decoy/Application Support/org.example.Example"},
        {"the item itself replaced",
         [](const AppHome& f, const std::string& decoy) {
             fs::rename(f.support, f.home / "support moved");
             fs::rename(decoy + "/org.example.Example", f.support);
         },
         [](const AppHome& f) { return f.home / "support moved"; }, "Library/Application Support/org.example.Example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHome fixture;
        const std::string decoy = fixture.home / "decoy";
        fx::writeFile(decoy + "/org.example.Example/data.db", "decoy data");

        AppTrashSeams seams;
        seams.beforeRename = [&](const std::string& path) {
            if (path == fixture.support) c.swap(fixture, decoy);
        };
        const TrashResult result = move(fixture.items({fixture.bundle, fixture.prefs, fixture.support}),
                                        fixture.review.app, FropHistory(FropHistory::defaultDirectory()), seams);

        EXPECT_EQ(urls(result.moved), (std::vector<std::string>{fixture.bundle, fixture.prefs}));
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].item.url, fixture.support);
        EXPECT_EQ(result.failures[0].reason, kChanged);

        // Neither the look-alike nor the scanned folder moved.
        EXPECT_EQ(fx::readFile(fixture.home / c.decoyNow + "/data.db"), "decoy data");
        EXPECT_EQ(fx::readFile(c.scannedNow(fixture) + "/data.db"), "support data");
        std::vector<std::string> infoFiles;
        for (const auto& info : fs::directory_iterator(fixture.home / ".local/share/Trash/info"))
            infoFiles.push_back(info.path().filename().string());
        std::sort(infoFiles.begin(), infoFiles.end());
        EXPECT_EQ(infoFiles, (std::vector<std::string>{"Example.app.trashinfo", "org.example.Example.plist.trashinfo"}));

        // One History folder, the one the run started with, holds the whole
        // run; none appeared where the swap points.
        std::vector<std::string> historyFolders;
        for (const auto& entry : fs::recursive_directory_iterator(fixture.home.path()))
            if (entry.path().filename() == "History" && !entry.is_symlink()) historyFolders.push_back(entry.path());
        ASSERT_EQ(historyFolders.size(), 1u) << ::testing::PrintToString(historyFolders);
        const auto entry = historyFile(historyFolders[0]);
        ASSERT_TRUE(entry);
        using enum Outcome;
        EXPECT_EQ(outcomes(*entry), (std::vector<Outcome>{moved, moved, failed}));
        EXPECT_EQ(entry->items[2].errorMessage, kChanged);
        EXPECT_FALSE(entry->items[2].trashPath);
        EXPECT_FALSE(entry->items[2].trashInfoPath);
    }
}

namespace {

// A frop of an application and `preferences` host-specific preference
// files, all moved to the home's own Trash.
fx::RunCost costOfAFrop(int preferences) {
    AppHome fixture;
    for (int i = 0; i < preferences; ++i)
        fx::writeFile(fixture.home / "Library/Preferences/ByHost/org.example.Example." +
                          skarbo::host::Uuid::random().toString() + ".plist",
                      "<plist/>");
    const UninstallReview review =
        UninstallScanner(fixture.home.path(), fixture.home / "Own/Skarbo.app").scan(fixture.bundle);
    fx::RunCost cost;
    cost.items = review.items.size();
    FropHistorySeams seams;
    seams.writeFault = [&](skarbo::host::AtomicWriteStep step) {
        if (step == skarbo::host::AtomicWriteStep::sync || step == skarbo::host::AtomicWriteStep::syncFolder)
            ++cost.flushes;
        return 0;
    };
    const auto before = fx::bytesWrittenSoFar();
    const TrashResult result = move(review.items, review.app, FropHistory(fixture.historyFolder, {}, seams));
    const auto after = fx::bytesWrittenSoFar();
    EXPECT_EQ(result.moved.size(), review.items.size());
    if (before && after) cost.bytes = *after - *before;
    return cost;
}

}  // namespace

// What a frop writes, and how often it flushes the history, per item, does
// not grow with the number of items: a run of 200 costs per item what a run
// of 10 does, give or take the fixed part of a run.
TEST(AppTrashTest, TheCostOfEachItemDoesNotGrowWithTheRun) {
    if (!fx::bytesWrittenSoFar()) GTEST_SKIP() << "this kernel keeps no count of bytes written";
    const fx::RunCost small = costOfAFrop(6);
    const fx::RunCost large = costOfAFrop(196);
    ASSERT_EQ(small.items, 10u);
    ASSERT_EQ(large.items, 200u);
    fx::expectCostPerItemDoesNotGrow(small, large);
}

// A failure message too long for the room an item was given in the file
// (as a host may give, naming a long path) is still written whole, and so
// is every later change; one longer than a block too.
TEST(AppTrashTest, AFailureMessageLongerThanItsItemsRoomIsWrittenWhole) {
    for (const std::size_t length : {900u, 6000u}) {
        SCOPED_TRACE(length);
        AppHome fixture;
        const std::string message = "refused: " + std::string(length, 'm');
        std::vector<std::vector<Outcome>> saved;
        // Read back from the disk at each save: a later save could hide a
        // broken one.
        const auto checkOnDisk = [&](const FropHistoryEntry& entry) {
            saved.push_back(outcomes(entry));
            const auto onDisk = historyFile(fixture.historyFolder);
            EXPECT_EQ(onDisk, entry) << outcomeText(outcomes(entry));
        };
        std::vector<std::string> calls;
        const TrashResult result =
            move(fixture.items({fixture.bundle, fixture.support, fixture.prefs, fixture.cache}), fixture.review.app,
                 FropHistory(fixture.historyFolder, checkOnDisk), refusing({fixture.support}, message, calls));
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].reason, message);
        EXPECT_EQ(saved.size(), 4u);

        const auto entry = historyFile(fixture.historyFolder);
        ASSERT_TRUE(entry);
        using enum Outcome;
        EXPECT_EQ(outcomes(*entry), (std::vector<Outcome>{moved, failed, moved, moved}));
        EXPECT_EQ(entry->items[1].errorMessage, message);
        // The finished file is in the usual form.
        EXPECT_EQ(fx::readFile(fixture.historyFolder + "/" + entry->id.toString() + ".json"),
                  skarbo::encodeHistoryEntry(*entry));
    }
}
