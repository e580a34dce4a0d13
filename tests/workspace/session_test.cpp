// A whole session through the controller alone, driven the way the window
// drives it: from QML expressions, with the workspace's own threads, the
// real scanner, the real Trash and the real history folder of a temporary
// home.
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "support/fixtures.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "workspace/suite.h"
#include "workspace/workspace.h"
#include "workspace/workspace_fixture.h"

namespace skarbo::testing {

namespace {

namespace fs = std::filesystem;

// Evaluates QML expressions against the workspace and hands the result back to C++. A failed
// expression prints a warning and yields the string "<error>", so a text comparison fails with
// that in its output.
class Qml {
public:
    // The context does not take ownership of the workspace, which must therefore outlive this
    // object; the test declares it first.
    explicit Qml(Workspace& workspace) { engine_.rootContext()->setContextProperty("workspace", &workspace); }

    QVariant operator()(const QString& expression) {
        QQmlExpression qml(engine_.rootContext(), nullptr, expression);
        const QVariant value = qml.evaluate();
        if (qml.hasError()) qWarning("%s: %s", qPrintable(expression), qPrintable(qml.error().toString()));
        return qml.hasError() ? QVariant(QStringLiteral("<error>")) : value;
    }

private:
    QQmlEngine engine_;
};

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    // One long slot, because each stage starts from the state the previous one left.
    void refreshScanSelectFropAndReadTheOutcome() {
        ExampleHome home;
        WorkspaceSetup setup;
        // Listing only the home's folder keeps the count of one application below independent of
        // what the machine has installed.
        setup.applicationRoots = std::vector<std::string>{home.home / "Applications"};
        // The sound module as built, not the installed program's.
        setup.soundLoader = [] { return FropSound::loadResource(QStringLiteral(SKARBO_SOUND_MODULE)); };
        Workspace workspace(std::move(setup));
        Qml qml(workspace);
        // Both spies start before the first operation, so their counts cover the whole session.
        QSignalSpy fropping(&workspace, &Workspace::isFroppingChanged);
        QSignalSpy revision(&workspace, &Workspace::historyRevisionChanged);

        qml("workspace.refreshApps()");
        // The wait relies on refreshApps() raising the loading flag before it returns; otherwise
        // it would pass at once and the list would be read too early.
        QTRY_VERIFY_WITH_TIMEOUT(!workspace.isLoadingApps(), kPatience);
        QCOMPARE(qml("workspace.apps.length").toInt(), 1);
        QCOMPARE(qml("workspace.apps[0].name").toString(), QStringLiteral("Example"));
        QCOMPARE(qml("workspace.apps[0].bundleIdentifier").toString(), QStringLiteral("com.example.Example"));

        qml("workspace.scan(workspace.apps[0].url)");
        // Read without waiting: the active URL has to be set by the time scan() returns, before
        // there is a review.
        QCOMPARE(qml("workspace.activeURL").toString(), q(home.app));
        QTRY_VERIFY_WITH_TIMEOUT(qml("workspace.review !== undefined && workspace.review !== null").toBool(),
                                 kPatience);
        QVERIFY(qml("workspace.scanningURL").toString().isEmpty());
        QCOMPARE(qml("workspace.review.app.name").toString(), QStringLiteral("Example"));
        QCOMPARE(qml("workspace.review.items.length").toInt(), 4);
        QCOMPARE(qml("workspace.review.items[0].kind").toString(), QStringLiteral("Application"));
        QCOMPARE(qml("workspace.review.items.filter(i => i.matchNote === 'Name match').length").toInt(), 1);
        // Four items were found but three are selected: the name match starts out unselected.
        QCOMPARE(qml("workspace.selectedItems.length").toInt(), 3);

        // The settings window's preview plays the same sound.
        qml("workspace.sound.play()");
        QVERIFY(workspace.sound()->isLoaded());

        // The user selects everything, the way a "Select All" button would.
        qml("workspace.selection = workspace.review.items.map(i => i.url)");
        // Read through the C++ getter, to show that the JavaScript array arrived as four distinct
        // URLs.
        QCOMPARE(workspace.selection().size(), std::size_t{4});
        QCOMPARE(qml("workspace.selectedItems.length").toInt(), 4);

        qml("workspace.frop(true)");
        // The new revision marks the end of the frop. The checks below do not wait again, so the
        // rest of the state must be settled by then.
        QTRY_COMPARE_WITH_TIMEOUT(revision.count(), 1, kPatience);
        // Once to true when the move starts and once back to false.
        QCOMPARE(fropping.count(), 2);

        QCOMPARE(qml("workspace.completed.appName").toString(), QStringLiteral("Example"));
        QCOMPARE(qml("workspace.completed.count").toInt(), 4);
        QCOMPARE(qml("workspace.historyRevision").toInt(), 1);
        QCOMPARE(qml("workspace.fropPulse").toInt(), 1);
        QVERIFY(qml("workspace.review === undefined || workspace.review === null").toBool());
        QCOMPARE(qml("workspace.notice").toString(), QString());
        // The bundle moved, so its application left the list without another refresh.
        QCOMPARE(qml("workspace.apps.length").toInt(), 0);

        // The journal of the run, on disk.
        const auto files = home.historyFiles();
        QCOMPARE(files.size(), std::size_t{1});
        const auto entry = decodeHistoryEntry(readFile(files.front()));
        QVERIFY(entry.has_value());
        QCOMPARE(entry->appName, std::string("Example"));
        QCOMPARE(entry->items.size(), std::size_t{4});
        // The bundle comes first in the entry, as it does in the review.
        QCOMPARE(entry->items.front().originalPath, home.app);
        for (const auto& item : entry->items) {
            QCOMPARE(item.outcome, FropHistoryEntry::Item::Outcome::moved);
            QVERIFY(item.trashPath && fs::exists(*item.trashPath));
            QVERIFY(!fs::exists(item.originalPath));
        }
    }
};

// Registers a factory during static initialisation; the test object itself is made only when that
// factory is called.
SKARBO_WORKSPACE_TEST(SessionTest)

}  // namespace skarbo::testing

#include "session_test.moc"
