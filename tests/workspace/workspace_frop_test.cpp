// The frop flow: the running-application refusal, the guards while a frop
// runs, and how each kind of result reaches the window's state. Items really
// move into the home's Trash and the history is really written; failures are
// made on disk (a changed item, an unwritable history folder) or, for a
// journal that fails half-way, by the history store's own fault hook.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>

#include "frop/frop_history.h"
#include "workspace/suite.h"
#include "workspace/view_values.h"
#include "workspace/workspace_fixture.h"

namespace skarbo::testing {

namespace {

namespace fs = std::filesystem;

const std::string kChangedMessage = "This item changed after the scan. Scan the app again to review it.";

// The items of an ExampleHome by short name: "app", "support", "caches", "name".
std::string pathOf(const ExampleHome& home, const std::string& name) {
    if (name == "app") return home.app;
    if (name == "support") return home.support;
    if (name == "caches") return home.caches;
    return home.nameMatched;
}

std::set<std::string> pathsOf(const ExampleHome& home, const std::vector<std::string>& names) {
    std::set<std::string> paths;
    for (const auto& name : names) paths.insert(pathOf(home, name));
    return paths;
}

TrashMover moverWithHistoryFailingAtSave(int n) {
    return [n](const std::vector<ReviewItem>& items, const InstalledApp& app) {
        const FropHistory history(FropHistory::defaultDirectory(), {},
                                  FropHistorySeams::failingSave(n, "The disk is full."));
        return AppTrash::move(items, app, history);
    };
}

// What the history store says when its folder cannot be made.
std::string historyFolderError() {
    try {
        FropHistory().save(FropHistoryEntry());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(the history folder could be written)";
}

struct Counters {
    explicit Counters(Workspace& w)
        : fropping(&w, &Workspace::isFroppingChanged),
          pulse(&w, &Workspace::fropPulseChanged),
          revision(&w, &Workspace::historyRevisionChanged),
          apps(&w, &Workspace::appsChanged) {}
    QSignalSpy fropping, pulse, revision, apps;
};

bool listsExample(const Workspace& workspace, const ExampleHome& home) {
    for (const auto& app : workspace.apps())
        if (app.url == home.app) return true;
    return false;
}

// One way a frop ends short of moving everything.
struct PartialCase {
    const char* label;
    std::vector<std::string> selected;
    // 0 nothing; 1 replace the bundle; 2 remove the caches folder; 3 make the
    // history folder's parent a file; 4+n fail the history's nth save.
    int fault;
    std::string notice;  // "{history}" stands for the store's own message
    int moved;
    std::vector<std::string> reviewAfter;  // empty: no review left
    std::vector<std::string> selectionAfter;
    std::vector<std::string> failed;
};

const std::array<PartialCase, 7> kPartialCases = {{
    {"history folder cannot be made",
     {"app", "support", "caches"},
     3,
     "Skarbo could not write the history. No files were moved. {history}",
     0,
     {"app", "support", "caches", "name"},
     {"app", "support", "caches"},
     {}},
    {"history fails after the first move",
     {"app", "support"},
     4 + 3,
     "Skarbo moved 1 item before it stopped writing history. The disk is full.",
     1,
     {"support", "caches", "name"},
     {"support"},
     {}},
    {"history fails after the last move",
     {"app", "support", "caches", "name"},
     4 + 4,  // the entry, the bundle's "moving", the rest's "moving", their outcomes
     "Skarbo moved 4 items before it stopped writing history. The disk is full.",
     4,
     {},
     {},
     {}},
    {"bundle changed, related files skipped",
     {"app", "support", "caches"},
     1,
     "The application could not be moved. Its related files are still in place.",
     0,
     {"app", "support", "caches", "name"},
     {"app", "support", "caches"},
     {"app"}},
    {"bundle alone selected and changed",
     {"app"},
     1,
     "The selected files could not be moved. See the details below.",
     0,
     {"app", "support", "caches", "name"},
     {"app"},
     {"app"}},
    {"two of three moved",
     {"app", "support", "caches"},
     2,
     "2 items moved to the Trash. See the remaining errors below.",
     2,
     {"caches", "name"},
     {"caches"},
     {"caches"}},
    {"one of two moved",
     {"app", "caches"},
     2,
     "1 item moved to the Trash. See the remaining errors below.",
     1,
     {"support", "caches", "name"},
     {"caches"},
     {"caches"}},
}};

}  // namespace

class WorkspaceFropTest : public QObject {
    Q_OBJECT

private slots:
    void runningApplicationIsRefused() {
        ExampleHome home;
        // A real process whose executable lies inside the bundle.
        const std::string executable = home.app + "/Contents/MacOS/Example";
        fs::copy_file("/bin/sleep", executable);
        fs::permissions(executable, fs::perms::owner_all);
        QProcess process;
        process.start(q(executable), {QStringLiteral("300")});
        QVERIFY(process.waitForStarted());

        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        Counters counters(*rig);
        QSignalSpy notice(rig.workspace.get(), &Workspace::noticeChanged);

        QVERIFY(rig.fropToEnd());
        QCOMPARE(rig->notice(), std::optional<std::string>("Quit Example before fropping its files."));
        QCOMPARE(notice.count(), 1);
        QCOMPARE(counters.fropping.count(), 0);  // never became true
        QCOMPARE(counters.revision.count(), 0);
        QVERIFY(home.historyFiles().empty());
        QVERIFY(fs::exists(home.app) && fs::exists(home.support));
        QVERIFY(rig->review().has_value());
        QCOMPARE(rig->selection().size(), std::size_t{3});

        // Once it has quit, the same frop goes through.
        process.kill();
        QVERIFY(process.waitForFinished());
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed().has_value());
        QVERIFY(!rig->notice());
    }

    void everythingMoved_data() {
        QTest::addColumn<bool>("playSound");
        QTest::newRow("with sound") << true;
        QTest::newRow("silent") << false;
    }

    void everythingMoved() {
        QFETCH(bool, playSound);
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        Counters counters(*rig);
        QSignalSpy completed(rig.workspace.get(), &Workspace::completedChanged);

        QVERIFY(rig.fropToEnd(playSound));
        QCOMPARE(counters.fropping.count(), 2);
        QVERIFY(rig->completed());
        QCOMPARE(rig->completed()->appName, std::string("Example"));
        QCOMPARE(rig->completed()->count, 3);
        // The entry Undo will put back, and the application it scans again.
        QVERIFY(rig->completed()->historyId);
        QCOMPARE(rig->completed()->appUrl, home.app);
        QCOMPARE(completed.count(), 1);
        QVERIFY(!rig->review() && rig->selection().empty() && !rig->notice() && rig->failures().empty());
        QCOMPARE(rig->historyRevision(), qint64(1));
        QCOMPARE(rig->fropPulse(), qint64(1));
        QCOMPARE(rig.sound.plays(), playSound ? 1 : 0);
        QVERIFY(!listsExample(*rig, home));
        QCOMPARE(counters.apps.count(), 1);
        QCOMPARE(home.historyFiles().size(), std::size_t{1});
        QVERIFY(!fs::exists(home.app) && !fs::exists(home.support) && !fs::exists(home.caches));
        QVERIFY(fs::exists(home.nameMatched));  // not selected, not touched
        QVERIFY(fs::exists(home.trashFiles() + "/Example.app"));
        // The QML form of the completion.
        const auto value = rig->qmlCompleted().value<CompletionValue>();
        QCOMPARE(value.appName, QStringLiteral("Example"));
        QCOMPARE(value.count, qint64(3));

        // A dismissal leaves the completed state.
        rig->dismissReview();
        QVERIFY(!rig->completed());
        QCOMPARE(completed.count(), 2);
    }

    void completedIsLeftByANewScan() {
        ExampleHome home;
        const std::string other = home.makeApp("Other", "com.example.Other");
        WorkspaceRig rig(home);
        QVERIFY(rig.scanToReview(home.app));
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed().has_value());
        rig->scan(q(other));
        QVERIFY(!rig->completed());
        QCOMPARE(rig->activeUrl(), std::optional<std::string>(other));
    }

    void partialFrops_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(kPartialCases.size()); ++i)
            QTest::newRow(kPartialCases[static_cast<std::size_t>(i)].label) << i;
    }

    void partialFrops() {
        QFETCH(int, index);
        const PartialCase& row = kPartialCases[static_cast<std::size_t>(index)];
        ExampleHome home;
        std::string notice = row.notice;
        TrashMover mover;
        if (row.fault == 3) {
            writeFile(home.home.library() + "/Application Support/" + std::string(kOwnIdentifier), "not a folder");
            notice.replace(notice.find("{history}"), 9, historyFolderError());
        } else if (row.fault >= 4) {
            mover = moverWithHistoryFailingAtSave(row.fault - 4);
        }
        WorkspaceRig rig(home, {}, mover);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        rig->setSelection(pathsOf(home, row.selected));
        if (row.fault == 1) home.replaceApp();
        if (row.fault == 2) fs::remove_all(home.caches);
        Counters counters(*rig);

        QVERIFY(rig.fropToEnd());
        QCOMPARE(rig->notice(), std::optional<std::string>(notice));
        QVERIFY(!rig->completed());
        QCOMPARE(counters.fropping.count(), 2);
        QCOMPARE(rig->historyRevision(), qint64(1));  // whatever the outcome
        const qint64 pulses = row.moved > 0 ? 1 : 0;
        QCOMPARE(rig->fropPulse(), pulses);
        QCOMPARE(rig.sound.plays(), static_cast<int>(pulses));

        std::vector<std::string> reviewAfter;
        for (const auto& name : row.reviewAfter) reviewAfter.push_back(pathOf(home, name));
        const auto actualReview = rig->review() ? urlsOf(rig->review()->items) : std::vector<std::string>{};
        QVERIFY2(std::is_permutation(actualReview.begin(), actualReview.end(), reviewAfter.begin(), reviewAfter.end()),
                 "the review keeps exactly what did not move");
        QCOMPARE(rig->review().has_value(), !reviewAfter.empty());
        QVERIFY(rig->selection() == pathsOf(home, row.selectionAfter));

        QCOMPARE(rig->failures().size(), row.failed.size());
        for (const auto& name : row.failed) QCOMPARE(rig->failures().at(pathOf(home, name)), kChangedMessage);
        QCOMPARE(rig->qmlFailures().size(), static_cast<qsizetype>(row.failed.size()));

        // The application leaves the list exactly when its bundle moved.
        const bool bundleMoved = !fs::exists(home.app);
        QCOMPARE(listsExample(*rig, home), !bundleMoved);
    }

    void nameMatchesAloneLeaveTheApplicationListed() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        rig->setSelection({home.nameMatched});
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed() && rig->completed()->count == 1);
        QVERIFY(listsExample(*rig, home));
        QVERIFY(fs::exists(home.app));
    }

    void nothingToFropDoesNothing_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("no review") << "none";
        QTest::newRow("empty selection") << "empty";
        QTest::newRow("only a stray URL selected") << "stray";
    }

    void nothingToFropDoesNothing() {
        QFETCH(QString, state);
        ExampleHome home;
        WorkspaceRig rig(home);
        if (state != "none") {
            QVERIFY(rig.scanToReview(home.app));
            rig->setSelection(state == "stray" ? std::set<std::string>{"/nowhere/Stray.app"} : std::set<std::string>{});
        }
        Counters counters(*rig);
        QVERIFY(rig.fropToEnd());
        QCOMPARE(counters.fropping.count() + counters.revision.count(), 0);
        QVERIFY(home.historyFiles().empty());
        // Nothing was started, so a dismissal is not held back.
        rig->dismissReview();
        QVERIFY(!rig->review());
    }

    // From the call on, a frop holds off scans, dismissals, the picker and
    // other frops; the running-application check counts as part of it.
    void fropHoldsOffOtherOperations() {
        ExampleHome home;
        const std::string other = home.makeApp("Other", "com.example.Other");
        MoverGate mover([](const std::vector<ReviewItem>& items, const InstalledApp& app) {
            return AppTrash::move(items, app, FropHistory());
        });
        WorkspaceRig rig(home, {}, mover.function());
        struct NeverAnswers final : ApplicationChooser {
            int requests = 0;
            void choose(const ChooserSettings&, Done) override { ++requests; }
        };
        auto chooser = std::make_shared<NeverAnswers>();
        rig->setApplicationChooser(chooser);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));

        const auto tryEverything = [&] {
            rig->scan(q(other));
            rig->dismissReview();
            rig->openPicker();
            rig->frop(true);
            QVERIFY(!rig->scanningUrl());
            QVERIFY(rig->review().has_value());
            QCOMPARE(chooser->requests, 0);
        };

        rig->frop(true);
        QVERIFY(!rig->isFropping());  // still checking for a running application
        tryEverything();
        QVERIFY(mover.waitUntilEntered());
        QVERIFY(rig->isFropping());
        tryEverything();

        // The selection and the application list stay live meanwhile.
        rig->setItemSelected(q(home.nameMatched), true);
        fs::remove_all(home.caches);  // this one will fail: changed since the scan
        QVERIFY(rig.refresh());

        mover.open();
        rig.settle();
        QCOMPARE(mover.calls(), 1);
        QVERIFY(!rig->isFropping());
        QCOMPARE(rig->historyRevision(), qint64(1));
        // Only the moved URLs left the selection that was current at the end.
        QVERIFY(rig->selection() == (std::set<std::string>{home.caches, home.nameMatched}));
        QVERIFY(fs::exists(home.nameMatched));  // selected after the start: not part of this frop
        QVERIFY(!listsExample(*rig, home));     // removed from the refreshed list
    }

    // Undo after a complete frop puts every item back through the frop's
    // history entry, lists the application again and reviews it afresh; the
    // entry records the put back.
    void undoPutsTheFropBack() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        const auto moved = rig->selection();
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed() && rig->completed()->historyId);
        QVERIFY(!fs::exists(home.app));
        const qint64 revision = rig->historyRevision();

        QSignalSpy puttingBack(rig.workspace.get(), &Workspace::isPuttingBackChanged);
        rig->undoFrop();
        QVERIFY(rig->isPuttingBack());
        // Nothing else changes the review while the items go back.
        rig->dismissReview();
        QVERIFY(rig->completed().has_value());
        rig.settle();
        QTRY_VERIFY_WITH_TIMEOUT(rig->review().has_value(), kPatience);
        rig.settle();
        QCOMPARE(puttingBack.count(), 2);
        QVERIFY(!rig->isPuttingBack());
        for (const auto& path : moved) QVERIFY2(fs::exists(path), path.c_str());
        QCOMPARE(rig->historyRevision(), revision + 1);
        QVERIFY(!rig->notice());
        QVERIFY(!rig->completed());
        QCOMPARE(rig->review()->app.url, home.app);
        QVERIFY(listsExample(*rig, home));
        const auto entries = FropHistory().load().entries;
        QCOMPARE(entries.size(), std::size_t{1});
        for (const auto& item : entries.front().items) QVERIFY(item.putBackDate.has_value());
    }

    // A put back from the History of the frop the window shows is counted
    // on its completion; one of another frop is not; once every item is
    // back, Undo is no longer offered.
    void putBackElsewhereUpdatesTheCompletion() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.scanToReview(home.app));
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed() && rig->completed()->historyId);
        const QString id = q(rig->completed()->historyId->toString());
        const auto count = rig->completed()->count;
        QVERIFY(count > 1);
        QSignalSpy changed(rig.workspace.get(), &Workspace::completedChanged);

        rig->notePutBack(QStringLiteral("00000000-0000-0000-0000-000000000000"), 1);
        QCOMPARE(changed.count(), 0);
        rig->notePutBack(id, 1);
        QCOMPARE(rig->completed()->putBackCount, 1);
        QVERIFY(rig->qmlCompleted().value<CompletionValue>().canUndo);
        rig->notePutBack(id, static_cast<int>(count));
        QCOMPARE(rig->completed()->putBackCount, count);
        QVERIFY(!rig->qmlCompleted().value<CompletionValue>().canUndo);
        QCOMPARE(changed.count(), 2);
    }

    // Undo with the same checks as the History's put back: an item whose
    // place is taken again stays in the Trash and the notice says which and
    // why; with nothing left in the Trash, nothing moves and the completion
    // stays with a notice.
    void undoRefusesWhatThePutBackRefuses() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        QVERIFY(rig.scanToReview(home.app));
        rig->setSelection({home.app, home.caches});
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed());
        writeFile(home.caches, "a new cache");

        rig->undoFrop();
        rig.settle();
        QVERIFY(fs::exists(home.app + "/Contents/Info.plist"));
        QCOMPARE(readFile(home.caches), std::string("a new cache"));
        QVERIFY(rig->notice());
        QVERIFY2(rig->notice()->starts_with("Skarbo put back 1 of 2 items. " + fs::path(home.caches).filename().string() +
                                            ": Something else is now at"),
                 rig->notice()->c_str());
        QVERIFY(!rig->completed());

        // A second frop, then the Trash emptied: there is nothing to undo.
        QVERIFY(rig.scanToReview(home.app));
        rig->setSelection({home.app});
        QVERIFY(rig.fropToEnd());
        QVERIFY(rig->completed());
        fs::remove_all(home.trashFiles());
        rig->undoFrop();
        rig.settle();
        QCOMPARE(rig->notice(),
                 std::optional<std::string>("Nothing was put back: none of the items is in the Trash any more."));
        QVERIFY(rig->completed().has_value());
        QVERIFY(!fs::exists(home.app));
    }
};

SKARBO_WORKSPACE_TEST(WorkspaceFropTest)

}  // namespace skarbo::testing

#include "workspace_frop_test.moc"
