// The application list, the picker and the scan flow of the workspace:
// guards, cancellation, what each step publishes and when it announces it.
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "host/fs/paths.h"
#include "workspace/suite.h"
#include "workspace/view_values.h"
#include "workspace/workspace_fixture.h"

namespace skarbo::testing {

namespace {

namespace fs = std::filesystem;

// Answers the workspace's request when the test says so.
class FakeChooser final : public ApplicationChooser {
public:
    // Keeps the request and its callback without calling it, so the picker counts as open until
    // the test calls answer().
    void choose(const ChooserSettings& settings, Done done) override {
        ++requests;
        lastSettings = settings;
        pending = std::move(done);
    }
    // Needs a request that is still waiting. The callback is moved out and the slot cleared before
    // the call, so a picker opened from inside the callback can store a new one that is not wiped
    // afterwards.
    void answer(std::optional<std::string> chosen) {
        auto done = std::move(pending);
        // A moved-from callable may hold anything, so the slot is emptied explicitly.
        pending = nullptr;
        done(std::move(chosen));
    }

    // Counts requests rather than answers, which is how a test shows that a second openPicker()
    // never reached the chooser.
    int requests = 0;
    ChooserSettings lastSettings;
    Done pending;
};

// One spy per announced field.
struct Spies {
    // The spies count from construction on. Where a test builds them therefore decides which
    // signals its counts include: set-up done earlier leaves no mark.
    explicit Spies(Workspace& w)
        : apps(&w, &Workspace::appsChanged),
          loading(&w, &Workspace::isLoadingAppsChanged),
          scanning(&w, &Workspace::scanningURLChanged),
          review(&w, &Workspace::reviewChanged),
          completed(&w, &Workspace::completedChanged),
          notice(&w, &Workspace::noticeChanged),
          failures(&w, &Workspace::failuresChanged),
          selection(&w, &Workspace::selectionChanged),
          selectedItems(&w, &Workspace::selectedItemsChanged),
          active(&w, &Workspace::activeURLChanged) {}

    // Members are initialised in this order, which the constructor's list follows.
    QSignalSpy apps, loading, scanning, review, completed, notice, failures, selection, selectedItems, active;
};

// Compared word for word with the notice, so a change to the wording in the workspace has to be
// repeated here.
const std::string kInvalidMessage = "Skarbo needs an application bundle.";
const std::string kProtectedMessage = "This application is managed by the system or is Skarbo itself.";

}  // namespace

// QTest runs each private slot as a test, except the ones ending in _data, which supply rows for
// the test of the same name. The tests share no fixture: each builds its own home and workspace.
// The moc file is included at the end because a Q_OBJECT class defined in a .cpp file needs its
// generated code there.
class WorkspaceScanTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyAndQuiet() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Spies spies(*rig);
        QVERIFY(rig->apps().empty());
        QVERIFY(!rig->isLoadingApps() && !rig->isFropping());
        QCOMPARE(rig->fropPulse(), qint64(0));
        QCOMPARE(rig->historyRevision(), qint64(0));
        QVERIFY(!rig->scanningUrl() && !rig->review() && !rig->completed() && !rig->notice());
        QVERIFY(rig->failures().empty() && rig->selection().empty() && !rig->activeUrl());
        QVERIFY(!rig->sound()->isLoaded());
        rig.settle();
        // Counts cannot be negative, so a sum of 0 means that none of the three signals was sent.
        QCOMPARE(spies.apps.count() + spies.review.count() + spies.notice.count(), 0);
    }

    // ---- Application list ----

    void refreshPublishesTheCatalogueOnce() {
        ExampleHome home;
        home.makeApp("Zeta", "com.example.Zeta");
        home.makeApp("Alpha", "com.example.Alpha");
        WorkspaceRig rig(home);
        Spies spies(*rig);

        rig->refreshApps();
        // The flag is already up when refreshApps() returns, before the event loop has run again.
        QVERIFY(rig->isLoadingApps());
        rig->refreshApps();  // one refresh at a time: this one returns at once
        QVERIFY(rig.refresh());
        rig.settle();

        // These totals cover both refreshApps() calls and the rig's refresh. A second full run
        // would give 4 loading changes and 2 announcements.
        QCOMPARE(spies.loading.count(), 2);  // true, then false
        QCOMPARE(spies.apps.count(), 1);
        std::vector<std::string> names;
        for (const auto& app : rig->apps()) names.push_back(app.name);
        // Example comes from the fixture home, and the order is by name, not by creation, since
        // Zeta was made before Alpha. The extra parentheses keep the commas inside the braces from
        // splitting the macro's arguments.
        QVERIFY((names == std::vector<std::string>{"Alpha", "Example", "Zeta"}));
        // The own bundle is not in an application folder; nothing else is listed.
        QCOMPARE(rig->qmlApps().size(), 3);
    }

    // The list is read on a worker and handed over whole: the rows the
    // views get are the catalogue's own, in its order, as a reading on the
    // interface thread gives them.
    void theListReadOnAWorkerHasTheCataloguesRows() {
        ExampleHome home;
        // The names probe the sort order: mixed case, numbers of different length, an umlaut, and
        // two names that differ only in case. Hashing the name gives an identifier made of plain
        // digits even where the name has spaces or non-ASCII letters.
        for (const char* name : {"Zeta", "alpha", "App 10", "App 2", "\u00c4rger", "Able", "app 2"})
            home.makeApp(name, std::string("com.example.") + std::to_string(std::hash<std::string>{}(name)));
        // Adds a second bundle that is also called Example, so the list has to keep two entries
        // with equal names.
        home.makeCopy("Tools", "Example");
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        rig.settle();

        // Reads the same folder on the test's own thread, as the reference for what the worker
        // handed over.
        const auto direct = UninstallScanner(home.home.path(), home.ownBundle)
                                .withApplicationRoots({home.home / "Applications"})
                                .installedApps();
        // Seven names from the loop, the fixture's Example and its copy in Tools: 7 + 1 + 1 = 9.
        QCOMPARE(direct.size(), std::size_t(9));
        QCOMPARE(rig->qmlApps(), installedAppList(direct));
        QStringList names;
        for (const auto& app : rig->qmlApps()) names << app.name;
        QCOMPARE(names, QStringList({"Able", "alpha", "App 2", "app 2", "App 10", "\u00c4rger", "Example", "Example",
                                     "Zeta"}));
    }

    void everyRefreshAnnouncesTheList() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.refresh());
        // Built after the first refresh, so the count of 1 belongs to the second one alone.
        QSignalSpy apps(rig.workspace.get(), &Workspace::appsChanged);
        QVERIFY(rig.refresh());  // the same list, announced all the same
        QCOMPARE(apps.count(), 1);
        QCOMPARE(rig->apps().size(), std::size_t{1});
    }

    void refreshLeavesOutBundlesThatChangedAfterTheListing() {
        ExampleHome home;
        const std::string alpha = home.makeApp("Alpha", "com.example.Alpha");
        const std::string zeta = home.makeApp("Zeta", "com.example.Zeta");
        const std::string applications = home.home / "Applications";
        // The listing sees all three; before it is published, Alpha is
        // deleted and Example replaced by a new folder of the same name.
        const ListFunction list = [&](const UninstallScanner& scanner) {
            // The list is taken before the disk changes, so the entries returned for Alpha and
            // Example describe bundles that are no longer there in that form.
            auto apps = scanner.installedApps({applications});
            fs::remove_all(alpha);
            // The path exists again afterwards, so a check that merely asks whether the path
            // exists would keep this stale entry.
            home.replaceApp();
            return apps;
        };
        // The list function captures the home and the paths by reference. They are declared before
        // the rig and so outlive it.
        WorkspaceRig rig(home, {}, {}, list);
        QVERIFY(rig.refresh());
        // Three bundles were listed, one was deleted and one replaced, which leaves Zeta.
        QCOMPARE(rig->apps().size(), std::size_t{1});
        QCOMPARE(rig->apps().front().url, zeta);
    }

    // ---- Picker ----

    void pickerIsConfiguredForOneApplication() {
        ExampleHome home;
        WorkspaceRig rig(home);
        // The test keeps its own handle to the chooser, both to read what was asked and to give
        // the answer.
        auto chooser = std::make_shared<FakeChooser>();
        rig->setApplicationChooser(chooser);

        rig->openPicker();
        QCOMPARE(chooser->requests, 1);
        QVERIFY(rig->isPickerOpen());
        const ChooserSettings& settings = chooser->lastSettings;
        QCOMPARE(settings.title, std::string("Choose an application"));
        QCOMPARE(settings.acceptLabel, std::string("Scan"));
        // The start folder is the fixed system path, while the fallbacks lie in the test's home.
        QCOMPARE(settings.startFolder, std::string("/Applications"));
        const std::vector<std::string> fallbacks{home.home / "Applications", home.home.path()};
        QCOMPARE(settings.fallbackFolders, fallbacks);
        QVERIFY(settings.applicationBundlesOnly);
        QVERIFY(!settings.opensBundles);
        QVERIFY(settings.resolvesLinks);
        QVERIFY(!settings.allowsMultipleSelection);

        rig->openPicker();  // already on screen
        // The first request was never answered, so the picker is still open and the second call
        // must not reach the chooser.
        QCOMPARE(chooser->requests, 1);
    }

    void pickerAnswers_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    void pickerAnswers() {
        QFETCH(bool, confirmed);
        ExampleHome home;
        WorkspaceRig rig(home);
        auto chooser = std::make_shared<FakeChooser>();
        rig->setApplicationChooser(chooser);
        QSignalSpy scanning(rig.workspace.get(), &Workspace::scanningURLChanged);

        rig->openPicker();
        // An empty optional stands for a cancelled picker. The answer runs the workspace's
        // callback on this thread, so its effect can be checked on the next lines without waiting.
        chooser->answer(confirmed ? std::optional<std::string>(home.app) : std::nullopt);
        QVERIFY(!rig->isPickerOpen());
        if (confirmed) {
            QCOMPARE(rig->scanningUrl(), std::optional<std::string>(home.app));
            QTRY_VERIFY_WITH_TIMEOUT(rig->review().has_value(), kPatience);
            QCOMPARE(rig->review()->app.url, home.app);
        } else {
            // Settles before counting, so that a scan started late by mistake would still show up.
            rig.settle();
            QCOMPARE(scanning.count(), 0);
            QVERIFY(!rig->review());
        }
        // Closed, so it opens again.
        rig->openPicker();
        QCOMPARE(chooser->requests, 2);
    }

    void pickerAnswerAfterTheWorkspaceWentIsHarmless() {
        ExampleHome home;
        auto chooser = std::make_shared<FakeChooser>();
        {
            // The inner scope destroys the workspace while the chooser, owned outside it, still
            // holds the unanswered callback.
            WorkspaceRig rig(home);
            rig->setApplicationChooser(chooser);
            rig->openPicker();
        }
        // The callback has outlived the workspace it was made for, so it has to notice that before
        // touching it.
        chooser->answer(home.app);  // must neither crash nor scan
        QCOMPARE(chooser->requests, 1);
    }

    // ---- Scanning ----

    void scanPublishesTheReviewWithIdentifierMatchesSelected() {
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        Spies spies(*rig);
        // An unclean spelling of the bundle's path: the scanner gets it as
        // given, the window shows it standardized.
        const std::string spelled = home.home / "Applications/./Example.app/";

        // The gate holds this scan until letThrough(), so the checks that follow see the state
        // while it is still running.
        rig->scan(q(spelled));
        QCOMPARE(rig->scanningUrl(), std::optional<std::string>(home.app));
        QCOMPARE(rig->activeUrl(), std::optional<std::string>(home.app));
        QCOMPARE(rig->qmlActiveUrl(), q(home.app));
        QCOMPARE(spies.scanning.count(), 1);

        // The gate knows a scan by the location handed to the scanner, so it has to be opened with
        // the unclean spelling and not with home.app.
        gate.letThrough(spelled);
        QTRY_VERIFY_WITH_TIMEOUT(!rig->scanningUrl(), kPatience);
        QVERIFY((gate.urls() == std::vector<std::string>{spelled}));

        QVERIFY(rig->review().has_value());
        QCOMPARE(rig->review()->items.front().url, home.app);
        // The bundle and the two folders matched by identifier start out selected. The item
        // matched by name is listed in the review as well, but is left for the user to tick.
        const std::set<std::string> expected{home.app, home.support, home.caches};
        QVERIFY(rig->selection() == expected);
        QVERIFY(itemAt(*rig, home.nameMatched).has_value());
        QVERIFY(!rig->selection().contains(home.nameMatched));
        // The scanning URL is gone by now, so the active URL comes from the review and still names
        // the same bundle.
        QCOMPARE(rig->activeUrl(), std::optional<std::string>(home.app));
        QVERIFY(!rig->notice());
        // One change when the scan began and one when it ended.
        QCOMPARE(spies.scanning.count(), 2);
    }

    void itemsAnotherInstalledCopyUsesAreFlaggedAndNotSelected() {
        ExampleHome home;
        // An older copy of the same application, in a folder of its own.
        const std::string copy = home.makeCopy("Old", "Example 1");
        WorkspaceRig rig(home);
        QVERIFY(rig.scanToReview(home.app));

        // A shared item names the other application and where it lies, so the user can see who
        // else needs it.
        const std::vector<AppReference> shared = {{"Example 1", copy}};
        QVERIFY(itemAt(*rig, home.support)->sharedWith == shared);
        QVERIFY(itemAt(*rig, home.caches)->sharedWith == shared);
        QVERIFY(itemAt(*rig, home.app)->sharedWith.empty());
        // The support and caches folders would be selected if this were the sole copy. With a
        // second one installed, just the bundle itself stays ticked.
        QVERIFY(rig->selection() == std::set<std::string>{home.app});

        // The view reads the other application's name and location.
        const auto review = rig->qmlReview().value<ReviewValue>();
        const ReviewItemValue& support = review.items.at(1);
        QCOMPARE(support.url, q(home.support));
        QCOMPARE(support.sharedWith.size(), 1);
        QVERIFY((support.sharedWith.at(0) == AppReferenceValue{"Example 1", q(copy)}));
        QVERIFY(review.items.at(0).sharedWith.isEmpty());
    }

    void refusedLocationsBecomeTheNotice_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain folder") << "folder" << q(kInvalidMessage);
        QTest::newRow("missing bundle") << "missing" << q(kInvalidMessage);
        QTest::newRow("own bundle") << "own" << q(kProtectedMessage);
        QTest::newRow("bundle inside a bundle") << "nested" << q(kProtectedMessage);
    }

    void refusedLocationsBecomeTheNotice() {
        QFETCH(QString, which);
        QFETCH(QString, message);
        ExampleHome home;
        std::string location;
        if (which == "folder") {
            location = home.home / "Documents";
            makeFolders(location);
        } else if (which == "missing") {
            location = home.home / "Applications/Gone.app";
        } else if (which == "own") {
            location = home.ownBundle;
        } else {
            // The helper is a proper bundle of its own, so it is refused for lying inside another
            // bundle, not for its form.
            location = makeBundle(home.app + "/Contents/Helpers", "Helper.app", appInfo("Helper", "com.example.H"));
        }
        WorkspaceRig rig(home);
        Spies spies(*rig);

        rig->scan(q(location));
        // wait() needs a signal sent after it starts, so this also relies on the refusal arriving
        // through the event loop and not from within scan().
        QVERIFY(spies.notice.wait(kPatience));
        QCOMPARE(rig->qmlNotice(), message);
        // A refused location leaves nothing active, so the window has no bundle to show beside the
        // notice.
        QVERIFY(!rig->review() && !rig->scanningUrl() && !rig->activeUrl());
        QVERIFY(rig->selection().empty());
    }

    // A home that is not an absolute path (none could be found) refuses the
    // scan with the reason, and no relative folder is ever listed or probed.
    void withoutAnAbsoluteHomeTheScanIsRefused() {
        ExampleHome home;
        // Declared before the workspace, so the pool is destroyed after the workspace that uses
        // it.
        QThreadPool pool;
        WorkspaceSetup setup;
        // The workspace is set up by hand here because the home has to differ from the fixture's
        // real folder.
        setup.home = "relative/home";
        setup.ownBundle = home.ownBundle;
        setup.workers = &pool;
        Workspace workspace(std::move(setup));
        Spies spies(workspace);

        // The location is the fixture's ordinary bundle, so the refusal can only come from the
        // home.
        workspace.scan(q(home.app));
        QVERIFY(spies.notice.wait(kPatience));
        QCOMPARE(workspace.qmlNotice(),
                 q("Cannot find the home folder: \u201crelative/home\u201d is not an absolute path"));
        QVERIFY(!workspace.review() && !workspace.scanningUrl());
        pool.waitForDone();
    }

    void newScanClearsTheLastOutcome() {
        ExampleHome home;
        const std::string other = home.makeApp("Other", "com.example.Other");
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        // The gate may be opened before the scan arrives, which then passes without being held.
        gate.letThrough(home.home / "Documents");
        makeFolders(home.home / "Documents");
        rig->scan(q(home.home / "Documents"));
        QTRY_VERIFY_WITH_TIMEOUT(rig->notice().has_value(), kPatience);
        gate.letThrough(home.app);
        QVERIFY(rig.scanToReview(home.app));
        QVERIFY(!rig->notice());
        // Makes the selection differ from the one the scan chose, so that an edited selection is
        // what gets cleared.
        rig->setItemSelected(q(home.nameMatched), true);

        Spies spies(*rig);
        // The gate has not been opened for this location, so the scan is held and the checks below
        // see the moment between clearing and result.
        rig->scan(q(other));
        // Cleared at once, before any result: the old review never wins activeURL.
        QVERIFY(!rig->review() && !rig->notice() && !rig->completed());
        QVERIFY(rig->selection().empty() && rig->failures().empty());
        QCOMPARE(rig->activeUrl(), std::optional<std::string>(other));
        QCOMPARE(spies.review.count(), 1);
        QCOMPARE(spies.completed.count(), 1);  // a write of `completed` always announces
        QCOMPARE(spies.selection.count(), 1);
        QCOMPARE(spies.notice.count(), 0);     // it was already absent
        QCOMPARE(spies.failures.count(), 0);
        gate.letThrough(other);
        QTRY_VERIFY_WITH_TIMEOUT(rig->review().has_value(), kPatience);
        QCOMPARE(rig->review()->app.url, other);
    }

    // A refused scan puts back the review that was on screen when it began,
    // with its selection, even when a second scan replaced the first before
    // either answered; the screen is empty while they run.
    void aRefusedScanPutsTheReviewBack() {
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        gate.letThrough(home.app);
        QVERIFY(rig.scanToReview(home.app));
        rig->setItemSelected(q(home.nameMatched), true);
        // A copy, so the later comparison is against the selection as it was before the scans
        // emptied it.
        const auto edited = rig->selection();
        const auto folder = home.home / "Documents";
        makeFolders(folder);
        const auto missing = home.home / "Applications/Gone.app";

        rig->scan(q(folder));
        QVERIFY(!rig->review());
        // The screen is already empty when this second scan starts. The review to put back is
        // therefore the one held since the first scan, not what is shown at this moment.
        rig->scan(q(missing));
        QVERIFY(!rig->review() && rig->selection().empty());
        gate.letThrough(folder);
        gate.letThrough(missing);
        QTRY_VERIFY_WITH_TIMEOUT(rig->notice().has_value(), kPatience);
        QCOMPARE(rig->qmlNotice(), q(kInvalidMessage));
        QVERIFY(rig->review().has_value());
        QCOMPARE(rig->review()->app.url, home.app);
        // The user's edit comes back too: the name-matched item is still ticked, which a freshly
        // computed selection would not include.
        QCOMPARE(rig->selection(), edited);

        // A review that arrives drops the one held.
        const std::string other = home.makeApp("Other", "com.example.Other");
        gate.letThrough(other);
        QVERIFY(rig.scanToReview(other));
        gate.letThrough(folder);
        rig->scan(q(folder));
        // Starting a scan clears the previous notice, so one that appears here belongs to the new
        // refusal.
        QTRY_VERIFY_WITH_TIMEOUT(rig->notice().has_value(), kPatience);
        // Example was the review held earlier. Getting Other back shows that the held one was
        // replaced and does not return.
        QCOMPARE(rig->review()->app.url, other);
    }

    // A cancelled scan leaves no trace, whatever it ends with.
    void olderScanIsCancelledAndDropped_data() {
        QTest::addColumn<QString>("firstEndsWith");
        QTest::newRow("stops at its checkpoint") << "cancelled";
        QTest::newRow("misses the stop, finds a review") << "review";
        QTest::newRow("misses the stop, fails") << "error";
    }

    void olderScanIsCancelledAndDropped() {
        QFETCH(QString, firstEndsWith);
        ExampleHome home;
        const std::string second = home.makeApp("Second", "com.example.Second");
        std::string first = home.app;
        if (firstEndsWith == "error") {
            // A plain folder is a location the scanner refuses, so this scan ends with an error if
            // it runs to its end.
            first = home.home / "Documents";
            makeFolders(first);
        }
        ScanGate gate;
        // Lets the held scan run on past the stop request, so that it delivers a late review or
        // error which the workspace has to drop.
        if (firstEndsWith != "cancelled") gate.ignoreStop(first);
        WorkspaceRig rig(home, gate.function());

        rig->scan(q(first));
        // Waits until the first scan is really held on its worker. Otherwise it could be cancelled
        // before it began, and the late results would not be tested.
        QTRY_COMPARE_WITH_TIMEOUT(gate.entered(first), 1, kPatience);
        rig->scan(q(second));
        // Built after the second scan has started, so the clearing done at its start is not in the
        // counts below.
        Spies spies(*rig);
        QCOMPARE(rig->scanningUrl(), std::optional<std::string>(second));

        // The first scan ends while the second still runs, then the second
        // ends; in whichever order their results arrive, only the second's
        // is published.
        gate.letThrough(first);
        // The gate records the stop request even when told to ignore it, so the count is 1 in all
        // three rows.
        QTRY_COMPARE_WITH_TIMEOUT(gate.stopsSeen(first), 1, kPatience);
        QCOMPARE(rig->scanningUrl(), std::optional<std::string>(second));
        gate.letThrough(second);
        rig.settle();
        QVERIFY(rig->review().has_value());
        QCOMPARE(rig->review()->app.url, second);
        QVERIFY(!rig->notice());
        // A second announcement would mean that the first scan's result had been written as well.
        QCOMPARE(spies.review.count(), 1);
        QCOMPARE(spies.scanning.count(), 1);
    }

    void dismissalDuringAScanDropsIt() {
        ExampleHome home;
        ScanGate gate;
        // The scan goes on after the dismissal and ends with a review, which is the harder case:
        // the workspace has to discard a result that did arrive.
        gate.ignoreStop(home.app);
        WorkspaceRig rig(home, gate.function());
        rig->scan(q(home.app));
        QTRY_COMPARE_WITH_TIMEOUT(gate.entered(home.app), 1, kPatience);

        Spies spies(*rig);
        rig->dismissReview();
        QVERIFY(!rig->scanningUrl() && !rig->activeUrl());
        // The scanning URL is cleared by the dismissal itself, without waiting for the held worker
        // to finish.
        QCOMPARE(spies.scanning.count(), 1);
        QCOMPARE(spies.active.count(), 2);  // scanningURL, then review

        gate.letThrough(home.app);
        rig.settle();
        QCOMPARE(gate.stopsSeen(home.app), 1);
        QVERIFY(!rig->review() && !rig->notice() && !rig->scanningUrl());
        QCOMPARE(spies.review.count(), 1);  // the dismissal's own write only
    }

    void destroyingTheWorkspaceCancelsItsScan() {
        ExampleHome home;
        ScanGate gate;
        {
            WorkspaceRig rig(home, gate.function());
            rig->scan(q(home.app));
            QTRY_COMPARE_WITH_TIMEOUT(gate.entered(home.app), 1, kPatience);
        }  // would hang here if the held scan were not stopped
        // The gate was declared outside the inner scope, so it can still be asked after the
        // workspace is gone.
        QCOMPARE(gate.stopsSeen(home.app), 1);
    }

    // ---- Selection ----

    void selectionWritesAndEdits() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.scanToReview(home.app));
        Spies spies(*rig);

        // A write announces only a different value.
        rig->setSelection(rig->selection());
        QCOMPARE(spies.selection.count(), 0);
        // The bundle is given last and a URL unknown to the review sits in the middle, so neither
        // the order nor the stray entry can carry over unnoticed.
        rig->setQmlSelection({q(home.nameMatched), q("/nowhere/Stray.app"), q(home.app)});
        QCOMPARE(spies.selection.count(), 1);
        // The selected items derive from the selection, so one write announces both.
        QCOMPARE(spies.selectedItems.count(), 1);
        // selectedItems: review order, the stray URL ignored.
        QVERIFY((urlsOf(rig->selectedItems()) == std::vector<std::string>{home.app, home.nameMatched}));
        // Three URLs were written but two have an item in the review.
        QCOMPARE(rig->qmlSelectedItems().size(), 2);

        // An edit in place always announces, even when it changes nothing.
        rig->setItemSelected(q(home.app), true);
        QCOMPARE(spies.selection.count(), 2);
        rig->setItemSelected(q(home.app), false);
        QCOMPARE(spies.selection.count(), 3);
        QVERIFY((urlsOf(rig->selectedItems()) == std::vector<std::string>{home.nameMatched}));
    }

    void dismissalClearsEverything() {
        ExampleHome home;
        WorkspaceRig rig(home);
        QVERIFY(rig.scanToReview(home.app));
        Spies spies(*rig);
        rig->dismissReview();
        QVERIFY(!rig->review() && !rig->activeUrl() && rig->selection().empty());
        QCOMPARE(spies.review.count(), 1);
        QCOMPARE(spies.completed.count(), 1);
        QCOMPARE(spies.selection.count(), 1);
        // No scan was running, so the scanning URL was already absent. The dismissal during a
        // scan, tested above, announces it once.
        QCOMPARE(spies.scanning.count(), 0);
        // Without a review the view gets a null variant rather than an empty review value.
        QVERIFY(rig->qmlReview().isNull());
    }
};

SKARBO_WORKSPACE_TEST(WorkspaceScanTest)

}  // namespace skarbo::testing

#include "workspace_scan_test.moc"
