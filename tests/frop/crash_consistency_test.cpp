// A real frop, in a child process, killed with SIGKILL at each journal write
// and inside a few moves, and a real put back killed inside its items.
// Whatever the moment, the history file must read back and agree with the
// disk, and no item may be lost; and a frop's recovery of interrupted runs
// must leave a frop that still runs alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "frop/unfinished_entries.h"

namespace {

namespace fs = std::filesystem;
namespace fx = skarbo::testing;
using skarbo::FileStamp;
using skarbo::FropHistory;
using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;
using Outcome = FropHistoryEntry::Item::Outcome;

// What an item holds: every entry below it by relative path, files with
// their bytes, folders as "/".
using Contents = std::map<std::string, std::string>;

Contents contentsOf(const std::string& path) {
    Contents contents;
    const auto status = fs::symlink_status(path);
    if (fs::is_regular_file(status)) {
        contents[""] = fx::readFile(path);
    } else if (fs::is_directory(status)) {
        contents[""] = "/";
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            const std::string relative = fs::relative(entry.path(), path).string();
            contents[relative] = entry.is_directory() ? "/" : fx::readFile(entry.path().string());
        }
    }
    return contents;
}

std::string percentDecoded(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// What the History folder holds but its index of unfinished entries.
std::vector<fs::path> historyFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != skarbo::UnfinishedEntries::kFolderName) files.push_back(entry.path());
    return files;
}

// The ids the index of unfinished entries of `folder` marks, and whether
// it is complete.
std::vector<std::string> indexMarkers(const std::string& folder, bool* complete = nullptr) {
    std::vector<std::string> markers;
    const std::string index = folder + "/" + std::string(skarbo::UnfinishedEntries::kFolderName);
    if (complete) *complete = false;
    if (!fs::exists(index)) return markers;
    for (const auto& name : fx::namesIn(index)) {
        if (name == skarbo::UnfinishedEntries::kCompleteMark) {
            if (complete) *complete = true;
        } else {
            markers.push_back(name);
        }
    }
    return markers;
}

bool isUnfinished(const FropHistoryEntry& entry) {
    return std::any_of(entry.items.begin(), entry.items.end(),
                       [](const auto& item) { return item.outcome == Outcome::moving || item.puttingBack; });
}

// A home with one application and twenty items to frop: the bundle, every
// location found by the identifier (four host-specific preferences among
// them), and the support, cache and log folders found by name. Files and
// folders, with names that collide in the Trash.
struct CrashHome {
    fx::TempHome home;
    std::string bundle;
    // A second application, for a later run when the first one's bundle is
    // already in the Trash.
    std::string otherBundle;
    std::string trash = home / ".local/share/Trash";
    std::string historyFolder = home / "Library/Application Support/org.skarbo.Skarbo/History";
    std::vector<ReviewItem> items;         // in the mover's order
    std::map<std::string, Contents> before;  // by original path

    CrashHome() {
        const std::string id = "org.example.Example";
        bundle = fx::makeBundle(home / "Applications", "Example.app", fx::appInfo("Example", id));
        fx::writeFile(bundle + "/Contents/MacOS/Example", "the executable");
        fx::writeFile(bundle + "/Contents/Resources/en.lproj/Main.strings", "\"Hello\" = \"Hello\";");
        const std::string lib = home.library() + "/";
        fx::writeFile(lib + "Application Support/" + id + "/Data/store.sqlite", std::string(5000, 's'));
        fx::writeFile(lib + "Application Support/" + id + "/settings.json", "{}");
        fx::writeFile(lib + "Preferences/" + id + ".plist", "<plist/>");
        fx::writeFile(lib + "Preferences/" + id + ".plist.lockfile", "");
        fx::writeFile(lib + "Caches/" + id + "/fsCachedData/0A1B", "cache");
        fx::writeFile(lib + "Saved Application State/" + id + ".savedState/windows.plist", "windows");
        fx::writeFile(lib + "Containers/" + id + "/Data/Documents/note.txt", "note");
        fx::writeFile(lib + "Application Scripts/" + id + "/run.scpt", "script");
        fx::writeFile(lib + "Logs/" + id + "/today.log", "log");
        fx::writeFile(lib + "WebKit/" + id + "/WebsiteData/local.db", "web");
        fx::writeFile(lib + "HTTPStorages/" + id + "/httpstorage.sqlite", "http");
        fx::writeFile(lib + "HTTPStorages/" + id + ".binarycookies", "cookies one");
        fx::writeFile(lib + "Cookies/" + id + ".binarycookies", "cookies two");
        for (const char* uuid : {"00000000-1111-2222-3333-444444444444", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
                                 "ABCDEFAB-CDEF-ABCD-EFAB-CDEFABCDEFAB", "12345678-9ABC-DEF0-1234-56789ABCDEF0"})
            fx::writeFile(lib + "Preferences/ByHost/" + id + "." + uuid + ".plist", std::string("host ") + uuid);
        fx::writeFile(lib + "Application Support/Example/Example.db", "by name");
        fx::writeFile(lib + "Caches/Example", "a cache file by name");
        fx::writeFile(lib + "Logs/Example/old.log", "old log");

        otherBundle = fx::makeBundle(home / "Applications", "Other.app", fx::appInfo("Other", "org.example.Other"));
        fx::writeFile(otherBundle + "/Contents/MacOS/Other", "another executable");

        items = skarbo::UninstallScanner(home.path(), home / "Own/Skarbo.app").scan(bundle).items;
        for (const auto& item : items) before[item.url] = contentsOf(item.url);
    }
};

struct ChildRun {
    bool killed = false;   // ended by SIGKILL
    int exitStatus = -1;   // when it exited
    std::string output;
};

// A frop_child started on a home; wait() collects it.
class Child {
public:
    Child(const CrashHome& crashHome, const std::string& mode, int at, const std::vector<std::string>& refused = {})
        : Child(crashHome, crashHome.bundle, mode, at, refused) {}
    Child(const CrashHome& crashHome, const std::string& bundle, const std::string& mode, int at,
          const std::vector<std::string>& refused = {})
        : Child(crashHome, SKARBO_FROP_CHILD, {bundle, mode, std::to_string(at)}, refused) {}
    // Any child program, with its arguments.
    Child(const CrashHome& crashHome, const char* program, std::vector<std::string> programArgs,
          const std::vector<std::string>& refused = {})
        : outputPath_(crashHome.home / "child-output"), program_(program) {
        std::vector<std::string> args = {program};
        args.insert(args.end(), programArgs.begin(), programArgs.end());
        args.insert(args.end(), refused.begin(), refused.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"HOME=" + crashHome.home.path(),
                                        "XDG_DATA_HOME=" + crashHome.home / ".local/share", "PATH=/usr/bin:/bin"};
        // Sanitizer builds pass their options on to the child.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) wait();
    }

    ChildRun wait() {
        ChildRun run;
        if (pid_ <= 0) {
            ADD_FAILURE() << "cannot start " << program_;
            return run;
        }
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = fx::readFile(outputPath_);
        fs::remove(outputPath_);
        return run;
    }

private:
    std::string outputPath_;
    std::string program_;
    pid_t pid_ = -1;
};

// The original path each item of the Trash's files/ folder came from, read
// from its information file; an item without one cannot be restored.
std::map<std::string, std::string> trashedOrigins(const CrashHome& crashHome) {
    std::map<std::string, std::string> origins;
    const std::string files = crashHome.trash + "/files";
    if (!fs::exists(files)) return origins;
    for (const auto& entry : fs::directory_iterator(files)) {
        const std::string name = entry.path().filename().string();
        const std::string info = crashHome.trash + "/info/" + name + ".trashinfo";
        if (!fs::exists(info)) {
            ADD_FAILURE() << name << " is in the Trash without an information file";
            continue;
        }
        const std::string text = fx::readFile(info);
        const auto start = text.find("\nPath=");
        if (start == std::string::npos) {
            ADD_FAILURE() << info << " has no Path= line:\n" << text;
            continue;
        }
        const auto end = text.find('\n', start + 1);
        origins[entry.path().string()] = percentDecoded(text.substr(start + 6, end - start - 6));
    }
    return origins;
}

// Everything that must hold after the child was killed, whenever that was.
void checkAfterKill(const CrashHome& crashHome) {
    // One history file, complete: no temporary file is left beside it.
    ASSERT_TRUE(fs::exists(crashHome.historyFolder));
    const std::vector<fs::path> files = historyFiles(crashHome.historyFolder);
    ASSERT_EQ(files.size(), 1u) << "one frop, one file";
    const auto entry = skarbo::decodeHistoryEntry(fx::readFile(files[0].string()));
    ASSERT_TRUE(entry) << fx::readFile(files[0].string());

    ASSERT_EQ(entry->items.size(), crashHome.items.size());
    for (std::size_t i = 0; i < entry->items.size(); ++i)
        ASSERT_EQ(entry->items[i].originalPath, crashHome.items[i].url) << i;

    // The journal reads as the run went: finished items, then the items of
    // at most one batch in their move (the bundle's batch holds the bundle
    // alone), then untouched items (all queued, or all skipped after the
    // bundle failed).
    std::size_t i = 0;
    std::string shape;
    for (const auto& item : entry->items) shape += std::string(skarbo::storedString(item.outcome)) + " ";
    while (i < entry->items.size() &&
           (entry->items[i].outcome == Outcome::moved || entry->items[i].outcome == Outcome::failed))
        ++i;
    const std::size_t firstMoving = i;
    while (i < entry->items.size() && entry->items[i].outcome == Outcome::moving) ++i;
    if (firstMoving == 0) {
        EXPECT_LE(i, 1u) << "the bundle moves alone: " << shape;
    }
    const bool bundleFailed = entry->items[0].outcome == Outcome::failed;
    for (; i < entry->items.size(); ++i)
        EXPECT_EQ(entry->items[i].outcome, bundleFailed ? Outcome::skipped : Outcome::queued) << i << ": " << shape;
    // An entry with an item in its move is in the index of unfinished
    // entries, for the next run's recovery to find.
    if (isUnfinished(*entry)) {
        EXPECT_EQ(indexMarkers(crashHome.historyFolder), std::vector<std::string>{entry->id.toString()}) << shape;
    }

    const auto origins = trashedOrigins(crashHome);
    std::map<std::string, std::string> trashedAt;  // original path -> location in the Trash
    for (const auto& [location, origin] : origins) {
        EXPECT_FALSE(trashedAt.contains(origin)) << origin << " is in the Trash twice";
        trashedAt[origin] = location;
    }

    std::size_t accounted = 0;
    for (std::size_t n = 0; n < entry->items.size(); ++n) {
        const auto& item = entry->items[n];
        const auto& expected = crashHome.before.at(item.originalPath);
        SCOPED_TRACE(item.originalPath + " " + std::string(skarbo::storedString(item.outcome)));
        const bool inPlace = fs::exists(fs::symlink_status(item.originalPath));
        const auto trashed = trashedAt.find(item.originalPath);
        const bool inTrash = trashed != trashedAt.end();
        EXPECT_NE(inPlace, inTrash) << "an item is either where it was or in the Trash";
        if (inTrash) ++accounted;
        // No byte lost, wherever it is.
        EXPECT_EQ(contentsOf(inTrash ? trashed->second : item.originalPath), expected);

        switch (item.outcome) {
            case Outcome::moved:
                ASSERT_TRUE(item.trashPath);
                EXPECT_TRUE(inTrash);
                if (inTrash) {
                    EXPECT_EQ(*item.trashPath, trashed->second);
                }
                EXPECT_EQ(item.trashStamp, FileStamp::capture(*item.trashPath));
                EXPECT_EQ(item.trashStamp, crashHome.items[n].stamp);
                break;
            case Outcome::moving:
                EXPECT_FALSE(item.trashPath);  // either place is possible; neither is recorded
                break;
            case Outcome::queued:
            case Outcome::skipped:
            case Outcome::failed:
                EXPECT_TRUE(inPlace);
                EXPECT_FALSE(item.trashPath);
                break;
        }
    }
    // Nothing else went to the Trash.
    EXPECT_EQ(origins.size(), accounted);
}

// The original paths that trash-list, the desktop's own tool, shows for
// the home's Trash. It starts at once; listed() waits for it, so that the
// listings of several homes run side by side.
class TrashList {
public:
    explicit TrashList(const CrashHome& crashHome)
        : home_(crashHome.home.path()),
          pipe_(::popen(("HOME='" + home_ + "' XDG_DATA_HOME='" + crashHome.home / ".local/share" +
                         "' trash-list 2>/dev/null")
                            .c_str(),
                        "r"),
                &::pclose) {}

    std::vector<std::string> listed() {
        if (!pipe_) {
            ADD_FAILURE() << "cannot run trash-list";
            return {};
        }
        std::string text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe_.get())) text.append(buffer, n);
        // Each line: "YYYY-MM-DD HH:MM:SS /original/path"; other trashes of
        // the machine are left out.
        std::vector<std::string> paths;
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            const auto path = line.find(' ', line.find(' ') + 1);
            if (path != std::string::npos && line.compare(path + 1, home_.size(), home_) == 0)
                paths.push_back(line.substr(path + 1));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    std::string home_;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe_;
};

// What must hold once a later run has followed a killed one, in each of the
// homes (the runs go side by side): the Trash as the desktop lists it is
// exactly what its files/ folder holds, each item once; every item of the
// first application is in one place only; and no temporary file of an
// interrupted save is left in the history folder.
void checkAfterFollowingRuns(const std::vector<const CrashHome*>& homes) {
    std::vector<std::unique_ptr<Child>> runs;
    for (const CrashHome* home : homes)
        runs.push_back(std::make_unique<Child>(*home, fs::exists(home->bundle) ? home->bundle : home->otherBundle,
                                               "none", 0));
    for (auto& run : runs) {
        const ChildRun ended = run->wait();
        ASSERT_EQ(ended.exitStatus, 0) << ended.output;
    }
    std::vector<std::unique_ptr<TrashList>> lists;
    for (const CrashHome* home : homes) lists.push_back(std::make_unique<TrashList>(*home));

    for (std::size_t i = 0; i < homes.size(); ++i) {
        const CrashHome& crashHome = *homes[i];
        std::vector<std::string> origins;
        for (const auto& [location, origin] : trashedOrigins(crashHome)) origins.push_back(origin);
        std::sort(origins.begin(), origins.end());
        EXPECT_EQ(lists[i]->listed(), origins);
        EXPECT_EQ(std::adjacent_find(origins.begin(), origins.end()), origins.end()) << "an item is in the Trash twice";
        for (const auto& item : crashHome.items)
            EXPECT_NE(fs::exists(fs::symlink_status(item.url)),
                      std::binary_search(origins.begin(), origins.end(), item.url))
                << item.url;
        // The index is complete, and marks nothing but entries that still
        // have an item unfinished: the recovery took the killed run's
        // entry out once nothing was left to find (an item it left
        // "moving" that never moved stays so, its information file gone).
        std::vector<std::string> unfinished;
        for (const auto& file : historyFiles(crashHome.historyFolder)) {
            EXPECT_EQ(file.extension(), ".json") << file;
            const auto entry = skarbo::decodeHistoryEntry(fx::readFile(file.string()));
            ASSERT_TRUE(entry) << file;
            if (isUnfinished(*entry)) unfinished.push_back(entry->id.toString());
        }
        std::sort(unfinished.begin(), unfinished.end());
        bool complete = false;
        auto markers = indexMarkers(crashHome.historyFolder, &complete);
        std::sort(markers.begin(), markers.end());
        EXPECT_TRUE(std::includes(unfinished.begin(), unfinished.end(), markers.begin(), markers.end()))
            << ::testing::PrintToString(markers);
        EXPECT_TRUE(markers.empty()) << ::testing::PrintToString(markers);
        EXPECT_TRUE(complete);
    }
}

// Kills a fresh frop right after each of the given saves, and lets one run
// to its end after `totalSaves` saves, with the child's `summary`. `refused` picks the items the Trash
// refuses in each new home. The frops mostly wait for the disk, so a few run
// side by side.
void killAfterSaves(std::vector<int> saves, int totalSaves, const std::string& summary,
                    std::vector<std::string> (*refused)(const CrashHome&)) {
    saves.push_back(totalSaves + 1);
    constexpr std::size_t kSideBySide = 4;
    for (std::size_t first = 0; first < saves.size(); first += kSideBySide) {
        std::vector<std::unique_ptr<CrashHome>> homes;
        std::vector<std::unique_ptr<Child>> children;
        for (std::size_t i = first; i < std::min(saves.size(), first + kSideBySide); ++i) {
            homes.push_back(std::make_unique<CrashHome>());
            ASSERT_EQ(homes.back()->items.size(), 20u);
            children.push_back(std::make_unique<Child>(*homes.back(), "save", saves[i], refused(*homes.back())));
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            const int save = saves[first + i];
            SCOPED_TRACE("killed after save " + std::to_string(save));
            const ChildRun run = children[i]->wait();
            if (save <= totalSaves) {
                EXPECT_TRUE(run.killed) << "the run had fewer saves than expected\n" << run.output;
            } else {
                EXPECT_FALSE(run.killed) << "the run had more saves than expected";
                EXPECT_EQ(run.exitStatus, 0) << run.output;
                EXPECT_EQ(run.output, summary + "\n");
            }
            checkAfterKill(*homes[i]);
            if (::testing::Test::HasFatalFailure()) return;
        }
        std::vector<const CrashHome*> followed;
        for (const auto& home : homes) followed.push_back(home.get());
        checkAfterFollowingRuns(followed);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

std::vector<int> range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// The first entry, "moving" for the bundle, then for each batch its
// "moving" with the outcomes of the batch before, and the last outcomes:
// the bundle, then batches of 8 and 11 items. In two halves, each a test of
// its own, as every kill is followed by a second run and a listing of the
// Trash.
TEST(CrashConsistencyTest, KilledAfterEachEarlyJournalWriteOfARunThatMovesEverything) {
    killAfterSaves(range(1, 2), 5, "5 saves, 20 moves, 20 moved, 0 failed, 0 skipped",
                   [](const CrashHome&) { return std::vector<std::string>{}; });
}

TEST(CrashConsistencyTest, KilledAfterEachLateJournalWriteOfARunThatMovesEverything) {
    killAfterSaves(range(3, 5), 5, "5 saves, 20 moves, 20 moved, 0 failed, 0 skipped",
                   [](const CrashHome&) { return std::vector<std::string>{}; });
}

TEST(CrashConsistencyTest, KilledAroundARefusedItem) {
    // The eighth item fails and the run goes on: its "moving" is save 3,
    // with its batch, and its "failed" save 4.
    killAfterSaves(range(2, 5), 5, "5 saves, 20 moves, 19 moved, 1 failed, 0 skipped",
                   [](const CrashHome& home) { return std::vector<std::string>{home.items.at(7).url}; });
}

TEST(CrashConsistencyTest, KilledAfterEachJournalWriteOfARunWhoseBundleIsRefused) {
    // The first entry, "moving" for the bundle, then "failed" with the rest "skipped".
    killAfterSaves(range(1, 3), 3, "3 saves, 1 moves, 0 moved, 1 failed, 19 skipped",
                   [](const CrashHome& home) { return std::vector<std::string>{home.bundle}; });
}

TEST(CrashConsistencyTest, KilledInsideAMove) {
    for (const char* mode : {"before-move", "before-rename", "after-move"}) {
        for (const int move : {1, 2, 11, 20}) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(move));
            CrashHome crashHome;
            const ChildRun run = Child(crashHome, mode, move).wait();
            ASSERT_TRUE(run.killed) << run.output;
            checkAfterKill(crashHome);
            if (::testing::Test::HasFatalFailure()) return;

            // The item in its move is the one the journal leaves "moving";
            // after the rename it is in the Trash, before it, still in place.
            const auto& movingPath = crashHome.items[static_cast<std::size_t>(move - 1)].url;
            EXPECT_EQ(fs::exists(fs::symlink_status(movingPath)), std::string(mode) != "after-move");
            const std::vector<fs::path> files = historyFiles(crashHome.historyFolder);
            const auto entry = skarbo::decodeHistoryEntry(fx::readFile(files.at(0).string()));
            ASSERT_TRUE(entry);
            const auto& moving = entry->items[static_cast<std::size_t>(move - 1)];
            EXPECT_EQ(moving.outcome, Outcome::moving);
            // The journal names the information file before it is written;
            // just before the rename it is there, for an item still in place.
            ASSERT_TRUE(moving.trashInfoPath);
            EXPECT_EQ(fs::exists(*moving.trashInfoPath), std::string(mode) != "before-move");

            checkAfterFollowingRuns({&crashHome});
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(CrashConsistencyTest, KilledInsideAJournalSave) {
    for (const int save : {1, 2, 3, 5}) {
        SCOPED_TRACE("inside save " + std::to_string(save));
        CrashHome crashHome;
        const ChildRun run = Child(crashHome, "inside-save", save).wait();
        ASSERT_TRUE(run.killed) << run.output;

        // The save was written aside and never put in place.
        std::vector<fs::path> temporary;
        for (const auto& entry : fs::directory_iterator(crashHome.historyFolder))
            if (entry.path().extension() == ".tmp") temporary.push_back(entry.path());
        ASSERT_EQ(temporary.size(), 1u);
        EXPECT_EQ(temporary[0].filename().string().front(), '.');
        // A save in progress in another process is left alone, so only a file
        // older than the process that saves next is taken for stale; the
        // file is aged so that this does not depend on the clock's tick.
        fs::last_write_time(temporary[0], fs::last_write_time(temporary[0]) - std::chrono::minutes(1));

        checkAfterFollowingRuns({&crashHome});
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// A run killed inside a batch's moves, in a History whose index is gone,
// as a build that kept none leaves it: the next run reads the History whole
// and recovers what the killed run left just the same.
TEST(CrashConsistencyTest, AKilledRunInAHistoryWithoutItsIndexIsStillRecovered) {
    for (const char* mode : {"before-rename", "after-move"}) {
        SCOPED_TRACE(mode);
        CrashHome crashHome;
        const ChildRun run = Child(crashHome, mode, 11).wait();
        ASSERT_TRUE(run.killed) << run.output;
        checkAfterKill(crashHome);
        if (::testing::Test::HasFatalFailure()) return;
        fs::remove_all(crashHome.historyFolder + "/" + std::string(skarbo::UnfinishedEntries::kFolderName));
        checkAfterFollowingRuns({&crashHome});
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Another frop starting while one runs recovers what interrupted runs
// left; the running frop's entry, its item in its move included, is not
// one of them: each item keeps its information file.
TEST(CrashConsistencyTest, AFropsRecoveryLeavesARunningFropAlone) {
    for (const int move : {1, 2, 11, 20}) {
        SCOPED_TRACE("recovery before rename " + std::to_string(move));
        CrashHome crashHome;
        const ChildRun run = Child(crashHome, "recover-before-rename", move).wait();
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output, "5 saves, 20 moves, 20 moved, 0 failed, 0 skipped\n");
        checkAfterKill(crashHome);
        if (::testing::Test::HasFatalFailure()) return;
        checkAfterFollowingRuns({&crashHome});
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// A put back of the whole frop killed inside one of its items, then run
// again to its end. After the kill every item is in one place, the entry
// reads, and the Trash as the desktop lists it is what its files/ folder
// holds; after the second run everything is back and the Trash is empty.
TEST(CrashConsistencyTest, KilledInsideAPutBack) {
    for (const char* mode : {"before-rename", "before-info", "after-rename"}) {
        for (const int item : {1, 10, 20}) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(item));
            CrashHome crashHome;
            const ChildRun frop = Child(crashHome, "none", 0).wait();
            ASSERT_EQ(frop.exitStatus, 0) << frop.output;
            const ChildRun killed = Child(crashHome, SKARBO_PUT_BACK_CHILD, {mode, std::to_string(item)}).wait();
            ASSERT_TRUE(killed.killed) << killed.output;

            const std::vector<fs::path> files = historyFiles(crashHome.historyFolder);
            ASSERT_EQ(files.size(), 1u);
            const auto killedEntry = skarbo::decodeHistoryEntry(fx::readFile(files[0].string()));
            ASSERT_TRUE(killedEntry);
            // An item left "puttingBack" keeps the entry in the index.
            if (isUnfinished(*killedEntry)) {
                EXPECT_EQ(indexMarkers(crashHome.historyFolder),
                          std::vector<std::string>{killedEntry->id.toString()});
            }
            const auto origins = trashedOrigins(crashHome);
            std::vector<std::string> trashed;
            for (const auto& [location, origin] : origins) trashed.push_back(origin);
            std::sort(trashed.begin(), trashed.end());
            for (const auto& expected : crashHome.items) {
                const bool inPlace = fs::exists(fs::symlink_status(expected.url));
                EXPECT_NE(inPlace, std::binary_search(trashed.begin(), trashed.end(), expected.url)) << expected.url;
            }
            // An information file left for an item that is back: the
            // desktop lists it, and cannot restore it.
            TrashList listed(crashHome);
            std::vector<std::string> infoFiles;
            for (const auto& entry : fs::directory_iterator(crashHome.trash + "/info")) {
                const std::string name = entry.path().filename().string();
                if (!fs::exists(fs::symlink_status(crashHome.trash + "/files/" + name.substr(0, name.size() - 10))))
                    infoFiles.push_back(name);
            }
            const std::size_t leftOver = std::string(mode) == "before-info" ? 1u : 0u;
            EXPECT_EQ(infoFiles.size(), leftOver) << "information files without their item";
            EXPECT_EQ(listed.listed().size(), trashed.size() + leftOver);

            const ChildRun rest = Child(crashHome, SKARBO_PUT_BACK_CHILD, {"none", "0"}).wait();
            EXPECT_EQ(rest.exitStatus, 0) << rest.output;
            for (const auto& expected : crashHome.items)
                EXPECT_EQ(contentsOf(expected.url), crashHome.before.at(expected.url)) << expected.url;
            EXPECT_TRUE(fx::namesIn(crashHome.trash + "/files").empty());
            EXPECT_TRUE(fx::namesIn(crashHome.trash + "/info").empty());
            EXPECT_TRUE(TrashList(crashHome).listed().empty());
        }
    }
}

}  // namespace
