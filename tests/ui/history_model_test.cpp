// The History window's state with real history folders: loading on a
// worker, the newest load winning, search and selection, reveal and copy.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "support/fixtures.h"
#include "support/history_fixtures.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "host/fs/file_status.h"
#include "frop/history_search.h"
#include "ui/history/frop_history_model.h"
#include "ui/history/history_rules.h"


using namespace skarbo;
using skarbo::testing::TempDir;
using Item = FropHistoryEntry::Item;
using Kind = ReviewItem::Kind;
using Outcome = Item::Outcome;

namespace {

Item item(std::string path, Kind kind = Kind::support, Outcome outcome = Outcome::moved) {
    return skarbo::testing::historyItem(std::move(path), kind, outcome);
}

// An entry `hoursAgo` before now, so it sorts by that and never depends on
// the clock's day.
FropHistoryEntry entry(std::string appName, double hoursAgo, std::vector<Item> items,
                       std::optional<std::string> bundleIdentifier = std::nullopt) {
    return skarbo::testing::historyEntry(std::move(appName), hoursAgo * 3600, std::move(items), std::move(bundleIdentifier));
}

QString idOf(const FropHistoryEntry& e) { return QString::fromStdString(e.id.toString()); }

// The app names of the sidebar's entry rows, top to bottom.
QStringList sidebarNames(const FropHistoryModel& model) {
    QStringList names;
    for (const HistoryRowValue& row : model.sidebarRows())
        if (!row.header) names << row.appName;
    return names;
}

QStringList itemPaths(const HistoryEntryValue& entry) {
    QStringList paths;
    for (const HistoryItemValue& i : entry.items) paths << i.originalPath;
    return paths;
}

// A door a loader waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::atomic<int> waiting{0};
    std::atomic<int> passed{0};

    void pass() {
        ++waiting;
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
        ++passed;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

FropHistory::Snapshot snapshotOf(std::vector<FropHistoryEntry> entries) { return {std::move(entries), 0}; }

}  // namespace

class HistoryModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> temp;
    std::string folder;

    // A model on the test's folder, loaded once.
    void loadOnce(FropHistoryModel& model) {
        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        model.setFolder(QString::fromStdString(folder));
        model.load();
        QVERIFY(loaded.wait(5000));
    }

private slots:
    void init() {
        temp = std::make_unique<TempDir>();
        folder = *temp / "History";
    }
    void cleanup() {
        // A load still running from a test must not outlive its folder.
        QThreadPool::globalInstance()->waitForDone();
        temp.reset();
    }

    // The first load lists the entries newest first, selects the newest and
    // its first item; before it arrives the window shows progress.
    void firstLoadSelectsNewest() {
        const auto older = entry("Older", 30, {item("/o/a")});
        const auto newest = entry("Newest", 1, {item("/n/first", Kind::application), item("/n/second")},
                                  "org.example.newest");
        // An AppImage's frop says so beside its time and date.
        auto middle = entry("Middle", 2, {item("/m/a")});
        middle.format = AppFormat::appImage;
        for (const auto& e : {older, newest, middle}) FropHistory(folder).save(e);

        FropHistoryModel model;
        QCOMPARE(model.state(), QStringLiteral("loading"));
        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        model.setFolder(QString::fromStdString(folder));
        model.load();
        QVERIFY(model.loading());
        QCOMPARE(model.state(), QStringLiteral("loading"));
        QVERIFY(loaded.wait(5000));

        QCOMPARE(model.state(), QStringLiteral("list"));
        QVERIFY(!model.loading());
        QCOMPARE(model.unreadableNotice(), QString());
        QCOMPARE(sidebarNames(model), (QStringList{"Newest", "Middle", "Older"}));
        const HistoryRowValue firstRow = model.sidebarRows().value(0);
        QVERIFY(firstRow.header);
        QVERIFY(!firstRow.title.isEmpty());
        const HistoryRowValue newestRow = model.sidebarRows().value(1);
        QVERIFY(!newestRow.header);
        QCOMPARE(newestRow.id, idOf(newest));
        QCOMPARE(newestRow.toolTip, QStringLiteral("org.example.newest"));
        QVERIFY(!newestRow.timeText.isEmpty());
        QVERIFY(!newestRow.timeText.contains(QStringLiteral("AppImage")));
        const auto rows = model.sidebarRows();
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [&](const HistoryRowValue& row) {
            return row.id == idOf(middle) && row.timeText.endsWith(QStringLiteral(" · AppImage"));
        }));
        QCOMPARE(model.sidebarRows().last().toolTip, QStringLiteral("Older"));

        QCOMPARE(model.selectedFrop(), idOf(newest));
        QCOMPARE(model.selectedEntry().id, idOf(newest));
        QCOMPARE(model.selectedEntry().appName, QStringLiteral("Newest"));
        QCOMPARE(itemPaths(model.selectedEntry()), (QStringList{"/n/first", "/n/second"}));
        QCOMPARE(model.selectedFile(), QStringLiteral("/n/first"));
        const HistoryItemValue selected = model.selectedItem();
        QCOMPARE(selected.fileName, QStringLiteral("first"));
        QCOMPARE(selected.kindLabel, QStringLiteral("Application"));
        QCOMPARE(selected.resultText, QStringLiteral("Moved to Trash"));
        QCOMPARE(selected.alarming, false);
        QCOMPARE(selected.hasTrashPath, false);

        QVERIFY(!model.selectedEntry().dateText.contains(QStringLiteral("AppImage")));
        model.setSelectedFrop(idOf(middle));
        QVERIFY(model.selectedEntry().dateText.endsWith(QStringLiteral(" · AppImage")));

        // Choosing another entry selects its first item.
        model.setSelectedFrop(idOf(older));
        QCOMPARE(model.selectedEntry().appName, QStringLiteral("Older"));
        QCOMPARE(model.selectedFile(), QStringLiteral("/o/a"));
    }

    // An empty or missing folder is an empty history, not an error.
    void missingFolderIsEmpty() {
        FropHistoryModel model;
        loadOnce(model);
        QCOMPARE(model.state(), QStringLiteral("empty"));
        QCOMPARE(model.loadError(), QString());
        QVERIFY(model.sidebarRows().isEmpty());
        QCOMPARE(model.selectedFrop(), QString());
    }

    // A corrupt file only counts; a file with keys this build does not know
    // and one with null optionals both read.
    void oddFilesInTheFolder() {
        const auto plain = entry("Plain", 1, {item("/p")});
        FropHistory(folder).save(plain);

        auto extra = nlohmann::json::parse(encodeHistoryEntry(entry("Extra", 2, {item("/e")})));
        extra["futureKey"] = {1, 2, 3};
        extra["items"][0]["futureItemKey"] = "x";
        testing::writeFile(folder + "/" + extra["id"].get<std::string>() + ".json", extra.dump(2));

        auto nulls = nlohmann::json::parse(encodeHistoryEntry(entry("Nulls", 3, {item("/n")})));
        nulls["bundleIdentifier"] = nullptr;
        for (const char* key : {"trashPath", "trashStamp", "errorMessage"}) nulls["items"][0][key] = nullptr;
        testing::writeFile(folder + "/" + nulls["id"].get<std::string>() + ".json", nulls.dump(2));

        testing::writeFile(folder + "/" + host::Uuid::random().toString() + ".json", "{\"appName\": ");

        FropHistoryModel model;
        loadOnce(model);
        QCOMPARE(model.state(), QStringLiteral("list"));
        QCOMPARE(sidebarNames(model), (QStringList{"Plain", "Extra", "Nulls"}));
        QCOMPARE(model.unreadableNotice(), QStringLiteral("1 history entry could not be read."));
        model.setSelectedFrop(QString::fromStdString(nulls["id"].get<std::string>()));
        QCOMPARE(model.selectedItem().hasTrashPath, false);
        QCOMPARE(model.sidebarRows().last().toolTip, QStringLiteral("Nulls"));
    }

    // What the search keeps, and what happens to the selection meanwhile.
    void searchNarrowsAndSelectionFollows() {
        auto failedItem = item("/lib/Caches/x", Kind::caches, Outcome::failed);
        failedItem.errorMessage = "Permission denied by the tests";
        const auto safari = entry("Safari", 1, {item("/Apps/Safari.app", Kind::application), failedItem,
                                                item("/lib/Preferences/p.plist", Kind::preferences)});
        const auto notes = entry("Notes", 2, {item("/Apps/Notes.app", Kind::application),
                                              item("/lib/Caches/notes", Kind::caches)});
        for (const auto& e : {safari, notes}) FropHistory(folder).save(e);
        FropHistoryModel model;
        loadOnce(model);
        QCOMPARE(model.selectedFrop(), idOf(safari));

        // Only spaces and line breaks: nothing is narrowed.
        model.setQuery(" \n\t ");
        QCOMPARE(sidebarNames(model), (QStringList{"Safari", "Notes"}));
        QCOMPARE(itemPaths(model.selectedEntry()).size(), 3);

        // Only some items of the selected entry match: the entry stays
        // selected with just those, and its item moves to the first of them.
        QSignalSpy entryChanged(&model, &FropHistoryModel::selectedFropChanged);
        model.setQuery("plist");
        QCOMPARE(sidebarNames(model), QStringList{"Safari"});
        QCOMPARE(model.selectedFrop(), idOf(safari));
        QCOMPARE(itemPaths(model.selectedEntry()), QStringList{"/lib/Preferences/p.plist"});
        QVERIFY(entryChanged.size() >= 1);
        QCOMPARE(model.selectedFile(), QStringLiteral("/lib/Preferences/p.plist"));

        // A search hiding the selected entry moves the selection to the first
        // remaining one, which stays selected when the search is cleared.
        model.setQuery("NOTES");
        QCOMPARE(model.selectedFrop(), idOf(notes));
        QCOMPARE(model.selectedFile(), QStringLiteral("/Apps/Notes.app"));
        model.setQuery("");
        QCOMPARE(sidebarNames(model), (QStringList{"Safari", "Notes"}));
        QCOMPARE(model.selectedFrop(), idOf(notes));
        QCOMPARE(model.selectedFile(), QStringLiteral("/Apps/Notes.app"));

        // Error messages are not searched: nothing is left, nothing selected.
        QSignalSpy fileChanged(&model, &FropHistoryModel::selectedFileChanged);
        model.setQuery("Permission denied by the tests");
        QVERIFY(!model.hasVisibleEntries());
        QVERIFY(model.sidebarRows().isEmpty());
        QCOMPARE(model.state(), QStringLiteral("list"));
        QCOMPARE(model.selectedFrop(), QString());
        QCOMPARE(model.selectedEntry(), HistoryEntryValue());
        QCOMPARE(model.selectedFile(), QString());
        QCOMPARE(model.selectedItem(), HistoryItemValue());
        QCOMPARE(fileChanged.size(), 1);
    }

    // A load that is not the newest is dropped when it ends, even when it
    // ends after the newest one.
    void onlyTheNewestLoadIsStored() {
        Gate gate;
        std::atomic<int> calls{0};
        FropHistoryModel model;
        model.setLoader([&](const std::string&) {
            switch (++calls) {
            case 1: return snapshotOf({entry("Initial", 1, {item("/i")})});
            case 2: gate.pass(); return snapshotOf({entry("Stale", 1, {item("/s")})});
            default: return snapshotOf({entry("Fresh", 1, {item("/f")})});
            }
        });
        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        model.load();
        QVERIFY(loaded.wait(5000));

        model.setRevision(1);
        QTRY_COMPARE(gate.waiting.load(), 1);
        model.setRevision(2);
        QTRY_COMPARE(loaded.size(), 2);
        QCOMPARE(sidebarNames(model), QStringList{"Fresh"});
        QVERIFY(!model.loading());

        gate.release();
        QTRY_COMPARE(gate.passed.load(), 1);
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(sidebarNames(model), QStringList{"Fresh"});
        QCOMPARE(calls.load(), 3);
    }

    // During a reload the old list stays, and the selected entry stays
    // selected when it is still there.
    void reloadKeepsTheListAndTheSelection() {
        const auto first = entry("First", 2, {item("/1")});
        const auto second = entry("Second", 3, {item("/2a"), item("/2b")});
        for (const auto& e : {first, second}) FropHistory(folder).save(e);
        Gate gate;
        std::atomic<bool> slow{false};
        FropHistoryModel model;
        model.setLoader([&](const std::string& from) {
            if (slow) gate.pass();
            return FropHistory(from).load();
        });
        loadOnce(model);
        model.setSelectedFrop(idOf(second));
        model.setSelectedFile("/2b");

        FropHistory(folder).save(entry("After", 0, {item("/after")}));
        slow = true;
        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        QSignalSpy stateChanged(&model, &FropHistoryModel::stateChanged);
        model.setRevision(7);
        QTRY_COMPARE(gate.waiting.load(), 1);
        QVERIFY(model.loading());
        QCOMPARE(model.state(), QStringLiteral("list"));
        QCOMPARE(sidebarNames(model), (QStringList{"First", "Second"}));

        gate.release();
        QVERIFY(loaded.wait(5000));
        QVERIFY(!model.loading());
        QCOMPARE(stateChanged.size(), 0);
        QCOMPARE(sidebarNames(model), (QStringList{"After", "First", "Second"}));
        QCOMPARE(model.selectedFrop(), idOf(second));
        QCOMPARE(model.selectedFile(), QStringLiteral("/2b"));
    }

    // A folder that cannot be listed fails the load with the store's message
    // (the folder and the reason) and hides the old list; once it can be
    // listed, the next revision brings the list back.
    void unlistableFolderAndRecovery_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("a link to itself") << true;
        QTest::newRow("a regular file in its place") << false;
    }
    void unlistableFolderAndRecovery() {
        QFETCH(bool, loop);
        FropHistory(folder).save(entry("Kept", 1, {item("/k")}));
        FropHistoryModel model;
        loadOnce(model);
        QCOMPARE(model.state(), QStringLiteral("list"));

        const std::string aside = *temp / "aside";
        std::filesystem::rename(folder, aside);
        // There, but never a folder that opens; neither is an empty history.
        if (loop)
            testing::makeSymlink(folder, folder);
        else
            testing::writeFile(folder, "not a folder");
        std::string expected;
        try {
            FropHistory(folder).load();
        } catch (const std::exception& error) {
            expected = error.what();
        }
        QVERIFY(!expected.empty());

        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        model.setRevision(1);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(model.state(), QStringLiteral("loadFailed"));
        QCOMPARE(model.loadError(), QString::fromStdString(expected));
        QVERIFY(model.loadError().contains(QString::fromStdString(folder)));
        QVERIFY(model.loadError().endsWith(loop ? QStringLiteral("Too many levels of symbolic links")
                                                : QStringLiteral("Not a directory")));
        QVERIFY(!model.loading());

        std::filesystem::remove(folder);
        std::filesystem::rename(aside, folder);
        model.setRevision(2);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(model.state(), QStringLiteral("list"));
        QCOMPARE(model.loadError(), QString());
        QCOMPARE(sidebarNames(model), QStringList{"Kept"});
    }

    // Without any snapshot yet, a failure still shows the failure.
    void firstLoadFailing() {
        testing::makeSymlink(folder, folder);
        FropHistoryModel model;
        loadOnce(model);
        QCOMPARE(model.state(), QStringLiteral("loadFailed"));
        QVERIFY(!model.loadError().isEmpty());
    }

    // A load that ends after its model went away reaches nothing.
    void loadOutlivingTheModel() {
        Gate gate;
        auto model = std::make_unique<FropHistoryModel>();
        model->setLoader([&](const std::string&) {
            gate.pass();
            return snapshotOf({entry("Late", 1, {item("/l")})});
        });
        model->load();
        QTRY_COMPARE(gate.waiting.load(), 1);
        model.reset();
        gate.release();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(gate.passed.load(), 1);
        QTest::qWait(50);
    }

    // A history read a few files at a time, its first rows shown before the
    // rest, and searched on a worker, gives the rows, the selection and the
    // narrowed entry that the store's whole load and search give.
    void longHistoryMatchesTheStore_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("no search") << QString();
        QTest::newRow("a name without its accent") << "cafe";
        QTest::newRow("a letter that folds to two") << "STRASSE";
        QTest::newRow("a path, in another case") << "LIBRARY/caches";
        QTest::newRow("a kind label") << "Preferences";
        QTest::newRow("a match note") << "name match";
        QTest::newRow("a digit") << "7";
        QTest::newRow("an accented letter") << "é";
        QTest::newRow("nothing like it") << "zzz";
    }
    void longHistoryMatchesTheStore() {
        QFETCH(QString, query);
        const char* const names[] = {"Café", "Straße", "Plain", "ÉLAN", "Notes"};
        for (int i = 0; i < 40; ++i) {
            const std::string name = std::string(names[i % 5]) + " " + std::to_string(i);
            auto byName = item("/home/u/Library/Caches/org.n" + std::to_string(i), Kind::caches);
            byName.match = ReviewItem::Match::name;
            FropHistory(folder).save(entry(name, i * 5.5, {item("/Apps/" + name + ".app", Kind::application),
                                                           i % 3 == 0 ? byName : item("/home/u/Library/Preferences/p" + std::to_string(i) + ".plist", Kind::preferences)},
                                           i % 2 == 0 ? std::optional<std::string>("org.example.é" + std::to_string(i)) : std::nullopt));
        }
        testing::writeFile(folder + "/" + host::Uuid::random().toString() + ".json", "{");

        FropHistoryModel model;
        FropHistoryModelSeams seams;
        seams.list.firstRows = 6;
        seams.inlineSearchLimit = 0;
        model.setSeams(seams);
        bool firstRowsShown = false;
        connect(&model, &FropHistoryModel::visibleChanged, this, [&] {
            if (model.loading() && model.hasVisibleEntries()) firstRowsShown = true;
        });
        loadOnce(model);
        QVERIFY(firstRowsShown);
        QVERIFY(!model.loading());

        const auto snapshot = FropHistory(folder).load();
        const auto expected = searchHistory(snapshot.entries, query.toStdString());
        if (!query.isEmpty()) {
            QSignalSpy searched(&model, &FropHistoryModel::searched);
            model.setQuery(query);
            QVERIFY(searched.wait(5000));
        }
        QStringList expectedNames;
        for (const auto& e : expected) expectedNames << QString::fromStdString(e.appName);
        QCOMPARE(sidebarNames(model), expectedNames);
        const auto rows = model.sidebarRows();
        const auto titles = std::count_if(rows.cbegin(), rows.cend(), [](const HistoryRowValue& row) { return row.header; });
        QCOMPARE(static_cast<std::size_t>(titles), groupByDay(expected, QTimeZone::systemTimeZone()).size());
        QCOMPARE(model.unreadableNotice(), QStringLiteral("1 history entry could not be read."));
        QCOMPARE(model.hasVisibleEntries(), !expected.empty());
        if (expected.empty()) {
            QCOMPARE(model.selectedFrop(), QString());
            QCOMPARE(model.selectedRow(), -1);
            return;
        }
        QCOMPARE(model.selectedFrop(), idOf(expected.front()));
        QCOMPARE(model.selectedRow(), 1);
        QStringList expectedPaths;
        for (const auto& i : expected.front().items) expectedPaths << QString::fromStdString(i.originalPath);
        QCOMPARE(itemPaths(model.selectedEntry()), expectedPaths);
        // Down from the selected row reaches the next entry, past a day's title.
        if (expected.size() > 1) QCOMPARE(model.fropBeside(model.selectedRow(), 1), idOf(expected[1]));
        QCOMPARE(model.fropBeside(model.selectedRow(), -1), QString());
    }

    void reveal_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("shown");
        QTest::newRow("still in place") << "inPlace" << true;
        QTest::newRow("removed") << "removed" << false;
        QTest::newRow("replaced by another file of the same name") << "replaced" << false;
        QTest::newRow("no trash path") << "noTrashPath" << false;
        QTest::newRow("no stamp") << "noStamp" << false;
        QTest::newRow("not an item of the selected entry") << "unknown" << false;
    }

    // Only the very item the frop moved is shown; anything else raises the alert.
    void reveal() {
        QFETCH(QString, situation);
        QFETCH(bool, shown);
        const std::string trashed = *temp / "Trash/files/thing";
        testing::writeFile(trashed, "moved");
        Item moved = item("/home/u/Library/thing");
        moved.trashPath = trashed;
        moved.trashStamp = FileStamp::capture(trashed);
        QVERIFY(moved.trashStamp);
        // What a frop records besides the stamp: the information file it
        // wrote, and the birth time where the file system keeps one.
        testing::writeFile(*temp / "Trash/info/thing.trashinfo",
                           "[Trash Info]\nPath=/home/u/Library/thing\nDeletionDate=2025-01-01T00:00:00\n");
        moved.trashDeletionDate = "2025-01-01T00:00:00";
        if (const auto status = host::linkStatus(trashed); status && status->bornNanoseconds != 0)
            moved.trashBorn = status->bornNanoseconds;
        if (situation == "removed") std::filesystem::remove(trashed);
        if (situation == "replaced") {
            // Made before the original goes, so it cannot reuse its inode.
            testing::writeFile(trashed + ".new", "another");
            std::filesystem::rename(trashed + ".new", trashed);
        }
        if (situation == "noTrashPath") moved.trashPath.reset();
        if (situation == "noStamp") moved.trashStamp.reset();
        FropHistory(folder).save(entry("App", 1, {item("/other"), moved}));

        FropHistoryModel model;
        std::vector<std::string> shownPaths;
        model.setFileBrowser([&](const std::string& path) {
            shownPaths.push_back(path);
            return true;
        });
        loadOnce(model);
        QSignalSpy alert(&model, &FropHistoryModel::showRevealErrorChanged);
        model.reveal(situation == "unknown" ? QStringLiteral("/not/there") : QStringLiteral("/home/u/Library/thing"));
        if (shown) {
            QCOMPARE(shownPaths, std::vector<std::string>{trashed});
            QVERIFY(!model.showRevealError());
        } else {
            QVERIFY(shownPaths.empty());
            QVERIFY(model.showRevealError());
            QCOMPARE(alert.size(), 1);
            model.setShowRevealError(false);
            QVERIFY(!model.showRevealError());
        }
    }

    // The clipboard gets the path from before the move, never the Trash's.
    void copyPathPutsTheOriginalPath() {
        Item moved = item("/home/u/Library/Caches/thing");
        moved.trashPath = "/home/u/.local/share/Trash/files/thing";
        FropHistory(folder).save(entry("App", 1, {moved}));
        FropHistoryModel model;
        loadOnce(model);
        QGuiApplication::clipboard()->setText("before");
        model.copyPath("/not/an/item");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        model.copyPath("/home/u/Library/Caches/thing");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/home/u/Library/Caches/thing"));
    }

    // A view turns the model on while it shows it. Off, a new revision loads
    // nothing; on, the model loads, and again on each new revision. Turned
    // off, it forgets the history, the search, the selection and the alert,
    // and drops the result of a load still running; on again, it starts
    // afresh.
    void loadsOnlyWhileActive() {
        const auto first = entry("First", 2, {item("/f")});
        FropHistory(folder).save(first);
        Gate gate;
        std::atomic<bool> slow{false};
        FropHistoryModel model;
        model.setFolder(QString::fromStdString(folder));
        model.setLoader([&](const std::string& from) {
            if (slow) gate.pass();
            return FropHistory(from).load();
        });
        QSignalSpy loaded(&model, &FropHistoryModel::loaded);
        QSignalSpy active(&model, &FropHistoryModel::activeChanged);

        model.setRevision(1);
        QVERIFY(!model.active() && !model.loading());
        model.setActive(true);
        QVERIFY(model.active() && model.loading());
        QVERIFY(loaded.wait(5000));
        QCOMPARE(sidebarNames(model), QStringList{"First"});

        const auto later = entry("Later", 1, {item("/l")});
        FropHistory(folder).save(later);
        model.setRevision(2);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(sidebarNames(model), (QStringList{"Later", "First"}));
        model.setQuery("First");
        QCOMPARE(model.selectedFrop(), idOf(first));
        model.setShowRevealError(true);

        slow = true;
        model.setRevision(3);
        QTRY_COMPARE(gate.waiting.load(), 1);
        model.setActive(false);
        QVERIFY(!model.active() && !model.loading());
        QCOMPARE(model.state(), QStringLiteral("loading"));
        QVERIFY(model.sidebarRows().isEmpty());
        QCOMPARE(model.query(), QString());
        QCOMPARE(model.selectedFrop(), QString());
        QVERIFY(!model.showRevealError());
        gate.release();
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(loaded.size(), 2);
        QVERIFY(model.sidebarRows().isEmpty());
        model.setRevision(4);
        QVERIFY(!model.loading());

        model.setActive(true);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(sidebarNames(model), (QStringList{"Later", "First"}));
        // The newest entry again, not the one selected before.
        QCOMPARE(model.selectedFrop(), idOf(later));
        QCOMPARE(active.size(), 3);
    }
};

QTEST_MAIN(HistoryModelTest)
#include "history_model_test.moc"
