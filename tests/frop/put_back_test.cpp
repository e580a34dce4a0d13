#include "frop/put_back.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "host/fs/file_status.h"
#include "support/fixtures.h"
#include "frop/app_trash.h"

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
    FropHistoryEntry entry;

    FroppedHome() {
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", "org.example.Example"));
        fx::writeFile(bundle + "/Contents/MacOS/Example", "binary");
        fx::writeFile(support + "/data.db", "support data");
        fx::writeFile(prefs, "<plist/>");
        fx::writeFile(cache + "/blob", "cached");
        const auto review = skarbo::UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle);
        for (const auto& item : review.items) inodes[item.url] = skarbo::host::linkStatus(item.url)->inode;
        const auto result = skarbo::AppTrash::move(review.items, review.app, FropHistory());
        EXPECT_EQ(result.moved.size(), 4u);
        entry = reload();
    }

    FropHistoryEntry reload() const {
        const auto snapshot = FropHistory().load();
        EXPECT_EQ(snapshot.entries.size(), 1u);
        return snapshot.entries.empty() ? FropHistoryEntry() : snapshot.entries.front();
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

// A put back killed right after a rename, before the entry was saved: the
// item reads as back, and a later run puts back the rest.
TEST(PutBackTest, KilledBetweenARenameAndItsSaveTheItemStillReadsAsBack) {
    for (const int at : {1, 4}) {
        SCOPED_TRACE("killed after rename " + std::to_string(at));
        FroppedHome fixture;
        std::vector<std::string> args = {SKARBO_PUT_BACK_CHILD, "after-rename", std::to_string(at)};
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

        // Related items go first: the first rename is the support folder's,
        // the fourth the bundle's.
        const std::string renamed = at == 1 ? fixture.support : fixture.bundle;
        const FropHistoryEntry loaded = fixture.reload();
        const auto& item = fixture.itemOf(loaded, renamed);
        EXPECT_EQ(putBackState(item), PutBackState::putBack);
        EXPECT_FALSE(item.putBackDate);
        EXPECT_EQ(skarbo::host::linkStatus(renamed)->inode, fixture.inodes.at(renamed));

        const PutBackResult rest = PutBack::run(loaded, FropHistory());
        EXPECT_TRUE(rest.failures.empty());
        EXPECT_EQ(rest.putBack.size(), 4u - static_cast<std::size_t>(at));
        EXPECT_EQ(states(fixture.reload()), std::vector<PutBackState>(4, PutBackState::putBack));
        EXPECT_TRUE(fx::namesIn(fixture.trash + "/info").empty());
    }
}

}  // namespace
