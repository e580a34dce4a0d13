// The main window driven as a user would: the real QML module loaded over a
// workspace whose listing, scans and frops stay inside a temporary home.
#include <QAccessible>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QQmlComponent>
#include <QPalette>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <memory>

#include "engine/records.h"
#include "host/system/platform_wording.h"
#include "file_icon.h"
#include "main_window.h"
#include "frop_history_model.h"
#include "qml_application_chooser.h"
#include "readable_palette.h"
#include "view_text.h"
#include "ui/icon_fixture.h"
#include "ui/qml_warnings.h"
#include "ui/scene_search.h"
#include "workspace/workspace_fixture.h"

// Drives the application's real QML windows with synthetic keys, clicks and drags, and checks both
// what is on screen and what the workspace beneath them records. Most tests build a temporary
// home, a rig over it and then a Scene over the rig; as locals they go in reverse order, so the
// windows are gone before the workspace they show. Background work is ordered by gates and
// settle(), while the QTRY_ checks wait for the frames in which QML catches up. All tests share
// one process, so those that change the palette or the icon theme put it back through a scope
// guard.
Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_WorkspacePlugin)

namespace skarbo::testing {
namespace {

// A listing that counts its calls and returns fixed applications; when
// held, each call waits until the test releases it.
struct FixedApps {
    // The gate that keeps a listing call waiting. A mutex and a condition variable can be neither
    // copied nor moved, so the listing holds this struct through a shared pointer, which also lets
    // the function handed to the workspace wait on the very gate the test controls.
    struct Hold {
        std::mutex mutex;
        std::condition_variable released;
        // Read and written only with the mutex locked. It starts false, so a listing that no test
        // holds returns without waiting.
        bool held = false;
    };
    // Counts the calls begun, not those finished: the increment comes before the wait, so a held
    // call is already in the number. It is shared so that the copy inside the function and the
    // test see one counter, and atomic because a test reads it while a listing may be running on
    // another thread.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    // Copied into the function when function() is called. Fill it in before the rig is made;
    // applications added later would not reach the workspace.
    std::vector<InstalledApp> apps;
    std::shared_ptr<Hold> hold = std::make_shared<Hold>();

    // The captures copy the two shared pointers and the vector, so the returned function does not
    // refer to this object and may outlive it. Calls, in turn, still meet the same counter and the
    // same gate as the test does.
    ListFunction function() const {
        return [calls = calls, apps = apps, hold = hold](const UninstallScanner&) {
            ++*calls;
            std::unique_lock lock(hold->mutex);
            // The condition is tested again after each wake-up, so neither a spurious one nor the
            // notification that setHeld(true) also sends lets a held call through. When nothing is
            // held it returns at once.
            hold->released.wait(lock, [&] { return !hold->held; });
            return apps;
        };
    }
    // Const because only the shared state behind the pointer changes. The flag is set under the
    // mutex: changed without it, the flag could turn between a waiting call's test and its going
    // to sleep, and that call would miss the notification and wait on.
    void setHeld(bool held) const {
        std::lock_guard lock(hold->mutex);
        hold->held = held;
        hold->released.notify_all();
    }
};

// The main window over the rig's workspace, with a history model of its
// own, as the program makes them.
class Scene {
public:
    // Members are initialised in the order they are declared, so the engine and the history model
    // already exist when loadMainWindow receives them, whatever this list looks like. Moving
    // window_ above them in the class would break that. The chooser may be left out, for tests in
    // which no panel has to open.
    explicit Scene(WorkspaceRig& rig, QObject* chooser = nullptr)
        : rig_(rig), window_(loadMainWindow(engine_, *rig.workspace, history_, chooser)) {}

    QQuickWindow* window() const { return window_; }

    // False when the window did not load, or was not exposed and active within Qt's default wait.
    // The activation matters as much as the showing: the tests send keys and check active focus,
    // and both need a window that has the keyboard.
    bool show() {
        if (!window_) return false;
        window_->show();
        window_->requestActivate();
        return QTest::qWaitForWindowExposed(window_) && QTest::qWaitForWindowActive(window_);
    }

    // The steps most tests of a review start with: opens the window, scans
    // the application and waits until its review is on screen.
    bool openAndScan(const std::string& app) {
        // Looks both names up again at each poll, so items made only after the scan are found. The
        // && chain below keeps the order: the window is on screen before the scan starts, and the
        // wait for the pane begins only when the workspace already has its review.
        const auto reviewShown = [this] {
            return isVisible(QStringLiteral("reviewPane")) && isVisible(QStringLiteral("fropButton"));
        };
        return show() && rig_.scanToReview(app) && QTest::qWaitFor(reviewShown, kPatience);
    }

    // Searches from the window object and then from its content item, with one list passed to both
    // searches. The content item is asked for only when the window loaded.
    QList<QObject*> all(const QString& name) const {
        QList<QObject*> found;
        collect(window_, name, found);
        if (window_) collect(window_->contentItem(), name, found);
        return found;
    }
    // Null when nothing has the name and also when several objects have it. Names that every row
    // carries, such as appRow or itemCheckBox, therefore go through visibleItems() or a search
    // within one row, and no test acts by chance on the first of several.
    QObject* one(const QString& name) const {
        const auto found = all(name);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Leaves out objects that are not items, such as windows, and items hidden by themselves or
    // through a parent, since isVisible() gives the effective state. A row that is merely scrolled
    // out of the view still counts as visible, so this says nothing about being in sight.
    QList<QQuickItem*> visibleItems(const QString& name) const {
        QList<QQuickItem*> items;
        for (auto* object : all(name))
            if (auto* item = qobject_cast<QQuickItem*>(object); item && item->isVisible()) items.append(item);
        return items;
    }
    QString text(const QString& name) const {
        auto* object = one(name);
        return object ? object->property("text").toString() : QStringLiteral("<no single %1>").arg(name);
    }
    // False covers a hidden item, a name nobody has, a name several objects have, and an object
    // that is not an item. Windows are such objects: the tests ask the window itself whether it is
    // visible.
    bool isVisible(const QString& name) const {
        auto* item = qobject_cast<QQuickItem*>(one(name));
        return item && item->isVisible();
    }

    // Clicks the middle of the item. False means that no click was sent, because the item is null
    // or hidden or the polish did not come in time. True says only that the click was sent; it
    // does not tell whether the item was enabled or what it did, so callers check the effect
    // themselves.
    bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        if (!item || !item->isVisible()) return false;
        // Lists and layouts place their items on the next polish.
        if (!QQuickTest::qWaitForPolish(window_)) return false;
        // Worked out after the polish, as an item's place before it may be an old one. An item of
        // 80 × 30 whose corner is at (10, 20) in the window is clicked at (50, 35).
        const auto centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window_, button, Qt::NoModifier, centre);
        return true;
    }
    // A name that is missing or not unique gives a null item here, which the other overload
    // answers with false.
    bool click(const QString& name) const { return click(qobject_cast<QQuickItem*>(one(name))); }
    // Shows the sidebar when it is hidden; it is shown from launch.
    bool showSidebar() const {
        // The button is a toggle, so pressing it while the sidebar shows would hide it. The result
        // after a click says that the click was sent, not that the sidebar has appeared.
        if (isVisible(QStringLiteral("sidebar"))) return true;
        return click(QStringLiteral("sidebarButton"));
    }

    // A drag of the URLs entering the window's centre and, when `drop`,
    // dropped there. Returns whether the window accepted the last event.
    bool drag(const QList<QUrl>& urls, bool drop) {
        // The events go straight to the window, with no platform drag behind them. sendEvent()
        // returns once the window has handled the event, so its accepted flag can be read on the
        // next line.
        const QPoint centre(window_->width() / 2, window_->height() / 2);
        // The events carry only a pointer to this data. Kept as a member it outlives the call,
        // which a drag needs that enters here and is ended later by leave().
        mime_.setUrls(urls);
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &enter);
        if (!drop) return enter.isAccepted();
        // A drop is preceded by an enter and a move, the order in which a window meets a real one.
        // Only the drop's own answer is returned, so a caller that wants the answer to the enter
        // passes false.
        QDragMoveEvent move(centre, Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &move);
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &dropped);
        return dropped.isAccepted();
    }
    // Ends a drag that drag(urls, false) left hovering over the window, without dropping anything.
    void leave() {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(window_, &left);
    }

private:
    // Not owned. The rig has to outlive the scene, so tests declare it first.
    WorkspaceRig& rig_;
    // Before the engine: the History window's view turns it off as it goes.
    FropHistoryModel history_;
    QQmlApplicationEngine engine_;
    // Set in the constructor and null when loading failed. The scene does not delete it, and most
    // helpers use it unchecked, so a test starts with show() or openAndScan(), both of which
    // report a null window as false.
    QQuickWindow* window_ = nullptr;
    QMimeData mime_;
};

QUrl fileUrl(const std::string& path) { return QUrl::fromLocalFile(q(path)); }

// The contrast ratio of two colours, as the accessibility guidelines
// measure it: 1 for equal colours, 21 for black on white.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is made linear, then weighted by how bright it looks. The
    // three weights add up to 1, so white gives 1 and black gives 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. The 0.05 keeps the divisor above zero: black and white give (1 + 0.05) / (0 +
    // 0.05) = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop palette of the usual kind: light text on grey, a bright
// blue selection under white text.
QPalette darkDesktopPalette() {
    // Two pairs here fall short of the 4.5:1 that contrastTable asks of texts: the placeholder
    // 0x777777 on the base 0x1f1f22 has about 3.7:1, and white on the highlight 0x3584e4 about
    // 3.8:1. That makes the palette a real trial for readablePalette(); with more contrast in it
    // the test would ask less. Roles not set below keep the values of a default palette.
    QPalette dark;
    // Setting a role without naming a group sets it for the active, inactive and disabled groups
    // alike. fromRgb() ignores the alpha byte, so values written with six digits still give opaque
    // colours.
    const auto set = [&dark](QPalette::ColorRole role, QRgb rgb) { dark.setColor(role, QColor::fromRgb(rgb)); };
    set(QPalette::Window, 0x2d2d30);
    set(QPalette::WindowText, 0xeeeeee);
    set(QPalette::Base, 0x1f1f22);
    set(QPalette::AlternateBase, 0x2a2a2e);
    set(QPalette::Text, 0xeeeeee);
    set(QPalette::Button, 0x3a3a3e);
    set(QPalette::ButtonText, 0xeeeeee);
    set(QPalette::Highlight, 0x3584e4);
    set(QPalette::HighlightedText, 0xffffff);
    set(QPalette::PlaceholderText, 0x777777);
    set(QPalette::Mid, 0x55555a);
    return dark;
}

// Types the text into the window, one key after another.
void typeText(QWindow* window, const QString& text) {
    // toLatin1() gives 0 for a character outside Latin-1, so this can type only plain text such as
    // the filters and prefixes used below.
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

// `front` drawn at `opacity` over `back`.
QColor over(const QColor& front, const QColor& back, double opacity) {
    // Mixes each channel in proportion: black at 0.7 over white gives 0 × 0.7 + 1 × 0.3, a grey of
    // 0.3. The result is opaque and any alpha in the two colours is ignored. The casts are there
    // because fromRgbF() takes floats while the sums are doubles.
    return QColor::fromRgbF(static_cast<float>(front.redF() * opacity + back.redF() * (1 - opacity)),
                            static_cast<float>(front.greenF() * opacity + back.greenF() * (1 - opacity)),
                            static_cast<float>(front.blueF() * opacity + back.blueF() * (1 - opacity)));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once for each row. The class has
// no fields, so whatever passes from one test to the next does so through the process: palette,
// icon theme, clipboard, application version and stored preferences.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Test mode sends the writable standard paths to folders apart from the user's own. The
        // two names below are part of such paths and of where a default QSettings stores its
        // values, so all three calls come before the first window is loaded.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Skarbo"));
        QCoreApplication::setApplicationName(QStringLiteral("Skarbo"));
    }
    // Called before each test and before each row of a table, so what it sets up is renewed every
    // time.
    void init() { failOnQmlWarnings(); }

    // Everything up to the click on the drop zone's button is checked with no input given, so it
    // describes the launch itself.
    void launchesWithTheApplicationListAndAChooseAppButton() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());

        QCOMPARE(scene.window()->title(), QStringLiteral("Skarbo"));
        // The default size. longNamesKeepTheFooterInTheWindow resizes to the same 580 × 540, so a
        // new default has to be entered in both places.
        QCOMPARE(scene.window()->size(), QSize(580, 540));
        QVERIFY(scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(scene.isVisible(QStringLiteral("refreshButton")));
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
        QVERIFY(!scene.isVisible(QStringLiteral("noticeBanner")));
        rig.settle();
        // Launching with the sidebar open is itself one showing of it, hence one read. The count
        // is taken after the rig has settled, when a second read started at launch would have been
        // counted as well.
        QCOMPARE(list.calls->load(), 1);
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});

        // The empty state offers the panel as well as the drop.
        auto chooser = std::make_shared<QmlApplicationChooser>();
        // This chooser goes to the workspace only; the scene was made without one. The test
        // therefore ends at the request the spy records, and no panel opens to answer it.
        rig->setApplicationChooser(chooser);
        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("dropChooseAppButton")));
        QCOMPARE(scene.text(QStringLiteral("dropChooseAppButton")), QStringLiteral("Choose App…"));
        QVERIFY(scene.click(QStringLiteral("dropChooseAppButton")));
        QTRY_COMPARE(requested.size(), 1);
    }

    // Each showing of the sidebar reads the list once; hiding does not.
    void showingTheSidebarLoadsTheList() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example"), home.listed("Other", std::nullopt)}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());

        QVERIFY(scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(scene.isVisible(QStringLiteral("refreshButton")));
        rig.settle();
        QCOMPARE(list.calls->load(), 1);
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), 2);

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(!scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(!scene.isVisible(QStringLiteral("refreshButton")));
        // Settling before the count gives a read that hiding might have started the time to show
        // up. The number must still be the one from launch.
        rig.settle();
        QCOMPARE(list.calls->load(), 1);

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();
        // One read from launch and one from the second click. The first click, which hid the
        // sidebar, added none.
        QCOMPARE(list.calls->load(), 2);
    }

    // The progress indicator shows only while the list is empty and loading:
    // a reload keeps the rows it had.
    void loadingShowsProgressOnlyOverAnEmptyList() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        // A failing check must not leave the listing waiting: the workspace
        // waits for it when it goes.
        const auto release = qScopeGuard([&list] { list.setHeld(false); });
        // Held before the scene exists, because loading the window starts the first listing, which
        // could otherwise be over before the checks. The guard above is declared after the rig and
        // so runs before the rig goes, which is the order the waiting listing needs.
        list.setHeld(true);
        Scene scene(rig);
        QVERIFY(scene.show());

        // The listing is stopped inside its call, so the loading state is steady and the next
        // checks need no waiting. Refresh is disabled meanwhile.
        QVERIFY(rig->isLoadingApps());
        QVERIFY(scene.isVisible(QStringLiteral("appListBusy")));
        QVERIFY(!scene.isVisible(QStringLiteral("appListMessage")));
        QVERIFY(!scene.one(QStringLiteral("refreshButton"))->property("enabled").toBool());
        // With the listing let go the row arrives and the progress indicator makes way for it.
        list.setHeld(false);
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});
        QVERIFY(!scene.isVisible(QStringLiteral("appListBusy")));

        list.setHeld(true);
        // Hidden and shown again: a reload.
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        // The click that shows the sidebar again starts the second listing, which stops at the
        // gate. The row on screen is then the one kept from the first listing: the workspace is
        // loading, yet no indicator covers the list.
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(rig->isLoadingApps());
        QVERIFY(!scene.isVisible(QStringLiteral("appListBusy")));
        QCOMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});
        list.setHeld(false);
        rig.settle();
        // The launch and the reload, each counted once.
        QCOMPARE(list.calls->load(), 2);
    }

    // Each row gives the text typed, the rows that stay and the message shown in their place. The
    // expected rows stand in alphabetical order because the test sorts what it finds before
    // comparing, so the order on screen is not part of this test.
    void searchFiltersTheList_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QStringList all{"Café Tool", "Example", "Other"};
        QTest::newRow("empty") << "" << all << "";
        QTest::newRow("only spaces") << "   " << all << "";
        QTest::newRow("lower case with spaces") << "  xamp " << QStringList{"Example"} << "";
        QTest::newRow("case and accent") << "CAFE" << QStringList{"Café Tool"} << "";
        // "org.sample" is found in the identifier org.sample.other and not in the name "Other", so
        // this row passes only when identifiers are searched too.
        QTest::newRow("identifier only") << "org.sample" << QStringList{"Other"} << "";
        QTest::newRow("nothing") << "zzz" << QStringList{} << "No matching applications";
    }
    void searchFiltersTheList() {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Café Tool", "net.tools.cafe"), home.listed("Example", "com.example.Example"),
                                home.listed("Other", "org.sample.other")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        QVERIFY(scene.showSidebar());
        rig.settle();

        auto* field = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("searchField")));
        QVERIFY(scene.click(field));
        for (const QChar c : query) QTest::keyClick(scene.window(), c.toLatin1());
        // Compared with the query as typed, spaces included: the field keeps them, and they are
        // set aside only for the matching. It also shows that every key reached the field before
        // the rows are judged.
        QCOMPARE(field->property("text").toString(), query);

        QStringList shown;
        // The count is waited for first, as the list drops rows on a later frame. Reading the
        // texts straight away could catch rows that are about to go.
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), rows.size());
        for (auto* row : scene.visibleItems(QStringLiteral("appRow"))) shown << row->property("text").toString();
        shown.sort();
        QCOMPARE(shown, rows);
        // The message is there exactly when the table names one: an empty text stands for no
        // message at all, so its wording is compared only in the other case.
        QCOMPARE(scene.isVisible(QStringLiteral("appListMessage")), !message.isEmpty());
        if (!message.isEmpty()) QCOMPARE(scene.text(QStringLiteral("appListMessage")), message);
    }

    // With nothing installed and nothing typed the text differs from the one a query without
    // matches gives, which is "No matching applications".
    void anEmptyListSaysSo() {
        ExampleHome home;
        FixedApps list;
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        QVERIFY(scene.showSidebar());
        rig.settle();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("appListMessage")));
        QCOMPARE(scene.text(QStringLiteral("appListMessage")), QStringLiteral("No applications found"));
    }

    void selectingARowScansItOnce() {
        ExampleHome home;
        // Holds the scan until letThrough(), so the second click below falls while the first scan
        // is still running.
        ScanGate gate;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example")}};
        WorkspaceRig rig(home, gate.function(), {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        QVERIFY(scene.showSidebar());
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), 1);

        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("appRow")).first()));
        // Compared without waiting: the click itself makes the workspace name the application
        // under scan. The line after it waits, because the scan reaches the gate on its own time.
        QCOMPARE(rig->qmlScanningUrl(), q(home.app));
        QTRY_COMPARE(gate.entered(home.app), 1);
        // The application under scan is selected again: nothing new starts.
        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("appRow")).first()));
        QCOMPARE(scene.text(QStringLiteral("scanningText")), QStringLiteral("Scanning Example…"));
        gate.letThrough(home.app);
        QTRY_VERIFY(rig->review().has_value());
        rig.settle();
        // The gate lists each scan that reached it. Looking only after the rig has settled means a
        // second scan started by the second click would be in the list by now.
        QCOMPARE(gate.urls().size(), std::size_t{1});
    }

    void dropOfOneApplicationScansIt() {
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        Scene scene(rig);
        QVERIFY(scene.show());

        // An enter without a drop: the window accepts it and changes its title and highlight. The
        // leave below has to undo both before the real drop starts with an enter of its own.
        QVERIFY(scene.drag({fileUrl(home.app)}, false));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Release to Scan"));
        QVERIFY(scene.isVisible(QStringLiteral("dropHighlight")));
        scene.leave();
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
        QVERIFY(scene.drag({fileUrl(home.app)}, true));
        QVERIFY(!scene.isVisible(QStringLiteral("dropHighlight")));

        QVERIFY(scene.isVisible(QStringLiteral("scanningView")));
        QCOMPARE(scene.text(QStringLiteral("scanningText")), QStringLiteral("Scanning Example…"));
        // The scan has reached the gate and stays there, so the cancel below meets a scan that is
        // certainly running.
        QTRY_COMPARE(gate.entered(home.app), 1);

        // Cancel hands the scan back; the pane waits for a drop again.
        QVERIFY(scene.click(QStringLiteral("cancelScanButton")));
        // Checked without waiting, while the scan is still held at the gate: the workspace has to
        // give the scan up in the click itself and not when the scan returns.
        QCOMPARE(rig->qmlScanningUrl(), QString());
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
    }

    // `count` is how many local files are dropped, and `web` puts one web address in their place.
    // Each row must be turned away before any scan starts.
    void dropsThatAreRefused_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("web");
        QTest::newRow("two files") << 2 << false;
        QTest::newRow("no file") << 0 << false;
        QTest::newRow("a web address") << 1 << true;
    }
    void dropsThatAreRefused() {
        QFETCH(int, count);
        QFETCH(bool, web);
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        const auto other = home.makeApp("Other", "com.example.Other");

        // The web row adds its address alone, although its count is 1. Two files give two URLs,
        // and a count of 0 gives a single empty QUrl, so the list handed to the drag is never
        // empty.
        QList<QUrl> urls;
        if (web) urls << QUrl(QStringLiteral("https://example.com/Example.app"));
        else if (count >= 1) urls << fileUrl(home.app);
        if (count >= 2) urls << fileUrl(other);
        if (urls.isEmpty()) urls << QUrl();
        QVERIFY(!scene.drag(urls, true));
        // Anything the drop might have started gets time to reach the gate before the gate is
        // asked.
        rig.settle();
        QVERIFY(gate.urls().empty());
        QCOMPARE(rig->qmlScanningUrl(), QString());
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
    }

    // A dropped file that is no application is scanned and refused by the
    // workspace; its reason shows in the banner above the pane.
    void aRefusedDropShowsTheNotice() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        const auto notApp = home.home / "notes.txt";
        writeFile(notApp, "text");

        // The window accepts this drop, unlike those in dropsThatAreRefused: it is one local file,
        // and whether that file is an application is for the workspace to find out.
        QVERIFY(scene.drag({fileUrl(notApp)}, true));
        QTRY_VERIFY(rig->notice().has_value());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("noticeBanner")));
        // Compared with the workspace's own notice and not with a text written here, so the
        // wording can change without touching this test.
        QCOMPARE(scene.text(QStringLiteral("noticeText")), q(*rig->notice()));
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
    }

    // A drop that is refused leaves the review the user was working on as
    // it was, the selection they made included, with the reason above it;
    // once that review is closed, a refusal leaves the drop zone.
    void aRefusedDropKeepsTheReview() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        // A change made by hand, kept in `edited`. If the refused drop replaced the review or
        // selected its items afresh, the selection compared further down would no longer match it.
        rig->setItemSelected(q(home.support), false);
        const auto edited = rig->selection();
        QVERIFY(!edited.contains(home.support));
        const auto notApp = home.home / "notes.txt";
        writeFile(notApp, "text");

        QVERIFY(scene.drag({fileUrl(notApp)}, true));
        QTRY_VERIFY(rig->notice().has_value());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));
        QCOMPARE(scene.text(QStringLiteral("reviewTitle")), QStringLiteral("Example"));
        QCOMPARE(rig->selection(), edited);
        QVERIFY(scene.isVisible(QStringLiteral("noticeBanner")));
        // The kept review is still usable and not merely visible: the frop can be started from it.
        QVERIFY(scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());

        // The second half repeats the same drop with no review to go back to. Escape also has to
        // have closed the first review, or the last check would see it.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QTRY_VERIFY(!rig->review().has_value());
        QVERIFY(scene.drag({fileUrl(notApp)}, true));
        QTRY_VERIFY(rig->notice().has_value());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("dropZone")));
        QVERIFY(!rig->review().has_value());
    }

    // A review as it arrives: every row with its texts, the items found
    // through the identifier selected, the footer totalling them.
    // Each sidebar row and the review header show the application's own
    // icon; an application without one still gets an image.
    void rowsAndReviewHeaderShowTheAppsIcon() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example"), home.listed("Other", "org.sample.other")}};
        // Other.app gets an icon of its own.
        PlistDict info = appInfo("Other", "org.sample.other");
        // The name is given without its extension, while the file written below is AppIcon.icns;
        // the icon is found only if the extension is supplied on the way.
        info.emplace_back("CFBundleIconFile", "AppIcon");
        const std::string other = makeBundle(home.home / "Applications", "Other.app", info);
        makeFolders(other + "/Contents/Resources");
        // A 128-pixel PNG goes with icnsBytes()'s default chunk type, the one for 128 × 128.
        // Another size would need the matching type. The plain red makes the picture easy to
        // recognise after scaling.
        writeFile(other + "/Contents/Resources/AppIcon.icns", icnsBytes(pngBytes(128, Qt::red)).toStdString());
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());

        QVERIFY(scene.showSidebar());
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRowIcon")).size(), 2);
        // Keyed by the application's path, so the test does not depend on the order of the rows.
        QMap<QString, QString> origins;
        for (auto* icon : scene.visibleItems(QStringLiteral("appRowIcon"))) {
            // Icons arrive after their rows do; `origin` is read only once the icon says it is
            // ready.
            QTRY_VERIFY(icon->property("ready").toBool());
            QCOMPARE(icon->property("size").toReal(), 18.0);
            origins[icon->property("url").toString()] = icon->property("origin").toString();
        }
        QCOMPARE(origins.value(QString::fromStdString(other)), QStringLiteral("bundle"));
        // Needed before the next check: value() gives an empty string for a missing key, which
        // would also differ from "bundle".
        QVERIFY(origins.contains(QString::fromStdString(home.app)));
        QVERIFY(origins.value(QString::fromStdString(home.app)) != QStringLiteral("bundle"));

        QVERIFY(rig.scanToReview(other));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewIcon")));
        // value(0) gives null for an empty list, where first() would not be allowed, and the cast
        // gives null for any other type; the check on the next line covers both.
        auto* header = qobject_cast<FileIcon*>(scene.visibleItems(QStringLiteral("reviewIcon")).value(0));
        QVERIFY(header);
        QCOMPARE(header->size(), 36.0);
        QCOMPARE(header->url(), QString::fromStdString(other));
        QTRY_COMPARE(header->originName(), QStringLiteral("bundle"));
        const QImage shown = header->image();
        QVERIFY(shown.width() <= 36 * 4);  // scaled down from 128 unless the screen is very dense
        // Taken in the middle, away from edges that scaling may have blended with their
        // surroundings.
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    }

    void reviewShowsItsRowsAndFooter() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));

        QCOMPARE(scene.text(QStringLiteral("reviewTitle")), QStringLiteral("Example"));
        QVERIFY(scene.text(QStringLiteral("reviewDetails")).startsWith(QStringLiteral("com.example.Example")));
        // The list makes its rows on a later frame: wait for them, not for luck.
        const auto expectedRows = static_cast<qsizetype>(rig->review()->items.size());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), expectedRows);
        const auto rows = scene.visibleItems(QStringLiteral("reviewRow"));

        // Each row is checked against the workspace's item of the same path, so the order of the
        // rows plays no part here.
        for (auto* row : rows) {
            const auto url = row->property("url").toString();
            const auto item = itemAt(*rig, url.toStdString());
            QVERIFY(item);
            // Collected inside the one row, since every row has parts of these same names and a
            // search of the whole window would mix them.
            QList<QObject*> path, note, kind, box;
            collect(row, QStringLiteral("itemPath"), path);
            collect(row, QStringLiteral("itemMatchNote"), note);
            collect(row, QStringLiteral("itemKind"), kind);
            collect(row, QStringLiteral("itemCheckBox"), box);
            QVERIFY(url.startsWith(q(home.home.path())));
            // The home folder is cut off and "~" put before the rest: with a home of /tmp/h, the
            // path /tmp/h/Library/Caches/x reads ~/Library/Caches/x. The check above makes sure
            // that the path does begin with the home.
            QCOMPARE(path.first()->property("text").toString(), QStringLiteral("~") + url.mid(q(home.home.path()).size()));
            QCOMPARE(kind.first()->property("text").toString(), q(std::string(storedString(item->kind))));
            // The way an item was found decides two things together. One found by name alone shows
            // the note and starts unchecked; any other shows no note and starts checked.
            const bool byName = item->match == ReviewItem::Match::name;
            QCOMPARE(note.first()->property("visible").toBool(), byName);
            if (byName) QCOMPARE(note.first()->property("text").toString(), QStringLiteral("Name match"));
            QCOMPARE(box.first()->property("checked").toBool(), !byName);
        }

        // The number and the size both come from the workspace's selection, so the footer is held
        // to the same items that a frop would take.
        const auto selected = rig->selectedItems();
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")),
                 QString::number(selected.size()) + QStringLiteral(" selected, ") +
                     q(ReviewItem::sizeLabel(selected)));
        QVERIFY(scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
    }

    // However long the application's name and identifier, the header and
    // the footer stay inside the window at its minimum and default sizes:
    // the title and the details line elide (the whole text in a tooltip)
    // and give way to Close Review, Select All, Frop and the kind labels.
    void longNamesKeepTheFooterInTheWindow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("minimum");
        // The lengths in the labels are exact. "Lighthouse " has 11 characters, seven of them make
        // 77, and "Pro" brings the name to 80. The Cyrillic name has 50 characters and more bytes
        // than that in UTF-8. The sizes matter below, where names of up to 4 and from 60
        // characters are judged further.
        const QList<std::pair<const char*, QString>> names{
            {"short", QStringLiteral("Tiny")},
            {"33 characters", QStringLiteral("Northwind Studio Lighthouse Suite")},
            {"36 characters", QStringLiteral("Northwind Studio Lighthouse Suite XL")},
            {"80 characters", QString(QStringLiteral("Lighthouse ")).repeated(7) + QStringLiteral("Pro")},
            {"one long word", QString(60, QLatin1Char('W'))},
            {"non-Latin", QStringLiteral("Большой редактор фотографий и видео для всей семьи")},
        };
        // Every name gives two rows, so the six names make twelve.
        for (const auto& [label, name] : names) {
            QTest::newRow(QByteArray(label).append(" at the default size").constData()) << name << false;
            QTest::newRow(QByteArray(label).append(" at the minimum size").constData()) << name << true;
        }
    }
    void longNamesKeepTheFooterInTheWindow() {
        QFETCH(QString, name);
        QFETCH(bool, minimum);
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        // The identifier grows with the name, so the details line is put to the same trial as the
        // title: 80 characters in the name give one of 92, "Tiny" one of 16.
        const auto identifier = "com.example." + std::string(name.size(), 'x');
        const auto app = home.makeApp(name.toStdString(), identifier);
        QVERIFY(scene.openAndScan(app));
        auto* window = scene.window();
        // The minimum is read from the window, so a change of it in QML is followed here. Minimum
        // and default sizes are both set explicitly and then waited for, as a resize need not take
        // effect at once.
        if (minimum) window->resize(window->minimumWidth(), window->minimumHeight());
        else window->resize(580, 540);
        QTRY_COMPARE(window->width(), minimum ? window->minimumWidth() : 580);
        // The loop over the kind labels further down would check nothing if none of them existed
        // yet.
        QTRY_VERIFY(!scene.visibleItems(QStringLiteral("itemKind")).isEmpty());
        QVERIFY(QQuickTest::qWaitForPolish(window));

        const QRectF inside(0, 0, window->width(), window->height());
        // The item's whole rectangle is taken to window coordinates, so a control that sticks out
        // by part of its width fails. A null item fails too, which covers a name that is not
        // found.
        const auto within = [&](QQuickItem* item) {
            return item && inside.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        };
        for (const auto* control : {"closeReviewButton", "selectAllButton", "fropButton", "selectionStatus",
                                    "reviewTitle", "reviewDetails"}) {
            // The layout follows the new size on a later frame.
            QTRY_VERIFY2(within(qobject_cast<QQuickItem*>(scene.one(QLatin1String(control)))), control);
        }
        // Checked once and without waiting: the controls above have been found inside the window
        // by now, so the layout has taken on the new size.
        for (auto* kind : scene.visibleItems(QStringLiteral("itemKind"))) QVERIFY(within(kind));

        // The title keeps a fair share of the row: a short name whole, a
        // long one cut with the name whole in its tooltip.
        auto* title = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewTitle")));
        QCOMPARE(title->property("text").toString(), name);
        // A floor for the title's width at both window sizes: the controls beside it may not
        // squeeze it to nothing, even when the name is short.
        QVERIFY(title->width() >= 150);
        // Only the ends are judged. "Tiny" has to fit whole, and names of 60 characters and more
        // have to be cut. For the lengths between, 33, 36 and 50, either outcome is accepted,
        // since it depends on the font and the window's width.
        if (name.size() <= 4) QVERIFY(!title->property("truncated").toBool());
        if (name.size() >= 60) QVERIFY(title->property("truncated").toBool());
        // ToolTip.text is an attached property. It can be read by name only with the item's QML
        // context, whose imports tell what ToolTip is.
        QCOMPARE(QQmlProperty(title, QStringLiteral("ToolTip.text"), qmlContext(title)).read().toString(), name);
    }

    // Items another installed application also uses: the row names it (and
    // how many more), lists them all in its tooltip, starts unchecked and
    // can still be checked.
    void sharedItemsNameTheOtherApplications() {
        ExampleHome home;
        // Puts a second Example.app into ~/Applications/Old under the name "Example 1". From here
        // on the scan finds items that both applications use.
        home.makeCopy("Old", "Example 1");
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());

        // The shared note of the row for this path, or null while the row is not there. Called
        // afresh for each check and not kept, because a new scan may replace the rows.
        const auto sharedOf = [&](const std::string& url) -> QQuickItem* {
            for (auto* row : scene.visibleItems(QStringLiteral("reviewRow"))) {
                if (row->property("url").toString() != q(url)) continue;
                QList<QObject*> found;
                collect(row, QStringLiteral("itemShared"), found);
                return qobject_cast<QQuickItem*>(found.value(0));
            }
            return nullptr;
        };
        // The text sits in a part of its own inside the note, which also has an icon. value(0)
        // gives null when there is none.
        const auto labelOf = [](QQuickItem* shared) {
            QList<QObject*> found;
            collect(shared, QStringLiteral("itemSharedWith"), found);
            return found.value(0);
        };

        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(sharedOf(home.support) != nullptr);
        QVERIFY(sharedOf(home.support)->isVisible());
        QCOMPARE(labelOf(sharedOf(home.support))->property("text").toString(), QStringLiteral("Also used by Example 1"));
        // The application itself belongs to nobody else. Its row has the note as well, only
        // hidden, which is why the pointer can be used here.
        QVERIFY(!sharedOf(home.app)->isVisible());

        home.makeCopy("Older", "Example 2");
        home.makeCopy("Oldest", "Example 3");
        // The two new copies count only from the next scan. With three other users the text names
        // the first and counts the rest: "Example 1 and 2 others".
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(sharedOf(home.caches) != nullptr);
        auto* shared = sharedOf(home.caches);
        QVERIFY(shared->isVisible());
        QObject* label = labelOf(shared);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Also used by Example 1 and 2 others"));
        QList<QObject*> icon;
        collect(shared, QStringLiteral("itemSharedIcon"), icon);
        // icon.source belongs to a grouped property, which QObject::property() cannot reach by
        // such a name; QQmlProperty resolves it. The address names the theme's icon and, after
        // fallback=, the picture to use when the theme lacks it.
        QCOMPARE(QQmlProperty::read(icon.value(0), QStringLiteral("icon.source")).toUrl(),
                 QUrl(QStringLiteral("image://theme/dialog-warning-symbolic?fallback=warning.svg")));

        const QString expectedTip = QStringLiteral("Also used by:\nExample 1 (~/Applications/Old/Example.app)\n"
                                                   "Example 2 (~/Applications/Older/Example.app)\n"
                                                   "Example 3 (~/Applications/Oldest/Example.app)");
        // The short text is the label's accessible name and the full list its description, so a
        // screen reader can get at what sighted users find in the tooltip.
        auto* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Also used by Example 1 and 2 others"));
        QCOMPARE(accessible->text(QAccessible::Description), expectedTip);

        // Unchecked at first, and it still checks like any other row.
        QVERIFY(!rig->selection().contains(home.caches));
        QList<QObject*> box;
        for (auto* row : scene.visibleItems(QStringLiteral("reviewRow")))
            if (row->property("url").toString() == q(home.caches)) collect(row, QStringLiteral("itemCheckBox"), box);
        QVERIFY(!box.value(0)->property("checked").toBool());
        // A click on the box itself has to reach the workspace's selection: being shared decides
        // only how the row starts.
        QVERIFY(scene.click(qobject_cast<QQuickItem*>(box.value(0))));
        QVERIFY(rig->selection().contains(home.caches));
    }

    // Two applications of the same name are told apart by their folders: in
    // the sidebar's rows and in "Also used by"; a name borne once is shown
    // alone.
    void duplicatesAreToldApartByFolder() {
        ExampleHome home;
        // A second application also called "Example", in ~/Applications/Copy. In the test above
        // the copies had names of their own, and "Also used by" gave no folder.
        home.makeCopy("Copy", "Example");
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        QVERIFY(scene.showSidebar());
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), 2);
        QStringList folders;
        // Sorted before the comparison, so it does not matter which of the two rows comes first.
        for (auto* folder : scene.visibleItems(QStringLiteral("appRowFolder"))) folders << folder->property("text").toString();
        folders.sort();
        QCOMPARE(folders, (QStringList{"~/Applications", "~/Applications/Copy"}));

        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));
        QStringList shared;
        QTRY_VERIFY(!scene.visibleItems(QStringLiteral("itemSharedWith")).isEmpty());
        for (auto* label : scene.visibleItems(QStringLiteral("itemSharedWith"))) shared << label->property("text").toString();
        // Several rows carry the note. One text left after removing the duplicates means that all
        // of them say the same.
        shared.removeDuplicates();
        QCOMPARE(shared, QStringList{QStringLiteral("Also used by Example (~/Applications/Copy)")});
    }

    // Frop with items other applications use selected asks first, naming
    // each of them once with its folder; Cancel moves nothing and is where
    // the keyboard starts. Without such items the frop starts at once.
    void sharedItemsAskBeforeTheyMove() {
        ExampleHome home;
        home.makeCopy("Old", "Example 1");
        home.makeCopy("Older", "Example 2");
        // Reports every item as moved and touches no file, so the application is still in place
        // for the second scan below.
        MoverGate gate([](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            result.moved = items;
            return result;
        });
        // Opened in advance: moves pass the gate without waiting, and it serves only to count
        // them.
        gate.open();
        WorkspaceRig rig(home, {}, gate.function());
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        // The review pane, and the question with it, goes once the frop is done.
        QPointer<QObject> question = scene.one(QStringLiteral("sharedConfirmation"));
        QVERIFY(question);
        // The applications listed in the question, read anew at each call and in the order shown,
        // since the comparison below does not sort them.
        const auto appNames = [&] {
            QStringList names;
            for (auto* label : scene.visibleItems(QStringLiteral("sharedConfirmationApp")))
                names << label->property("text").toString();
            return names;
        };

        // Select All brings in the shared items, which a scan leaves unchecked. Without this step
        // the frop would not ask.
        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        QTRY_COMPARE(rig->selection().size(), rig->review()->items.size());
        // The first round cancels, the second goes ahead. In both of them nothing may have been
        // moved while the question is up, so a count of 0 in the second round also proves that the
        // first Cancel moved nothing.
        for (const bool go : {false, true}) {
            QVERIFY(scene.click(QStringLiteral("fropButton")));
            QTRY_VERIFY(question->property("visible").toBool());
            QCOMPARE(appNames(), (QStringList{"Example 1 (~/Applications/Old/Example.app)",
                                              "Example 2 (~/Applications/Older/Example.app)"}));
            QTRY_VERIFY(scene.one(QStringLiteral("sharedConfirmationCancel"))->property("activeFocus").toBool());
            QCOMPARE(gate.calls(), 0);
            QVERIFY(scene.click(go ? QStringLiteral("sharedConfirmationFrop") : QStringLiteral("sharedConfirmationCancel")));
            // After the frop the pane goes and takes the question with it. The QPointer is then
            // null, which counts as closed.
            QTRY_VERIFY(!question || !question->property("visible").toBool());
        }
        QTRY_VERIFY(rig->completed().has_value());
        // Two questions, one move: only the confirmed round reached the mover.
        QCOMPARE(gate.calls(), 1);

        // The selection as a scan makes it leaves the shared items out.
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        // Looked up again, because the new review comes with a question of its own.
        question = scene.one(QStringLiteral("sharedConfirmation"));
        QVERIFY(question);
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        // The single click is enough for the second move, as no shared item is selected now.
        QTRY_COMPARE(gate.calls(), 2);
        QVERIFY(!question || !question->property("visible").toBool());
    }

    // Home, End, Page Up and Page Down in the review and in the application
    // list: the first and last rows, and a page's worth of rows at a time,
    // less than the whole list and more than one row, the row kept in sight.
    void pageKeysMoveThroughTheLists() {
        ExampleHome home;
        // Eight more folders named after the identifier lengthen the review, so that it has the
        // more than six rows the walk below asks for.
        const std::string library = home.home.library();
        for (const auto* folder : {"Preferences", "Saved Application State", "Containers", "Application Scripts",
                                   "Logs", "WebKit", "HTTPStorages", "Cookies"})
            makeFolders(library + "/" + folder + "/com.example.Example");
        FixedApps list;
        // The numbers have two digits, "App 00" to "App 39", so alphabetical order is also the
        // order of `list.apps`, and the position found at the end of this test can be compared
        // with a row number.
        for (int i = 0; i < 40; ++i)
            list.apps.push_back(home.listed(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                                            "org.sample.app" + std::to_string(i)));
        // Only the first application's scan is let through. Walking the application list starts
        // scans that stay at the gate; the workspace names the active application without waiting
        // for them.
        ScanGate gate;
        gate.letThrough(home.app);
        WorkspaceRig rig(home, gate.function(), {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        // The smallest window makes both lists longer than their views, without which a page would
        // be the whole list.
        scene.window()->resize(scene.window()->minimumWidth(), scene.window()->minimumHeight());

        // One walk for both lists. The current row is asked for through a function because the two
        // tests read it differently: the review by its currentIndex, the application list by the
        // application under scan. A failing check in here leaves only this lambda.
        const auto walk = [&](QQuickItem* listView, const std::function<int()>& index) {
            const int count = listView->property("count").toInt();
            QVERIFY(count > 6);
            listView->forceActiveFocus();
            QTRY_VERIFY(listView->hasActiveFocus());
            // Whether the current row lies wholly within the list's own rectangle. Half a pixel is
            // allowed on each side, since scrolled positions need not be whole numbers. No current
            // row counts as out of sight.
            const auto inSight = [&] {
                auto* current = listView->property("currentItem").value<QQuickItem*>();
                if (!current) return false;
                const QRectF box = current->mapRectToItem(listView, QRectF(0, 0, current->width(), current->height()));
                return box.top() >= -0.5 && box.bottom() <= listView->height() + 0.5;
            };
            QTest::keyClick(scene.window(), Qt::Key_Home);
            QTRY_COMPARE(index(), 0);
            QTest::keyClick(scene.window(), Qt::Key_PageDown);
            // From row 0 a page has to pass row 1, otherwise the key moved like Down. The check
            // below it keeps the page short of the last row, otherwise it moved like End.
            QTRY_VERIFY(index() > 1);
            const int page = index();
            QVERIFY(page < count - 1);
            QTRY_VERIFY(inSight());
            QTest::keyClick(scene.window(), Qt::Key_PageDown);
            QTRY_VERIFY(index() > page);
            const int second = index();
            QTest::keyClick(scene.window(), Qt::Key_PageUp);
            QTRY_VERIFY(index() < second);
            // Page Up also has to go back by more than one row: from row 12, say, to row 10 or
            // above.
            QVERIFY(index() < second - 1 && index() >= 0);
            QTRY_VERIFY(inSight());
            QTest::keyClick(scene.window(), Qt::Key_End);
            QTRY_COMPARE(index(), count - 1);
            QTRY_VERIFY(inSight());
            // At the last row there is no further page, and the key must not wrap round to the
            // top.
            QTest::keyClick(scene.window(), Qt::Key_PageDown);
            QTRY_COMPARE(index(), count - 1);
            QTest::keyClick(scene.window(), Qt::Key_Home);
            QTRY_COMPARE(index(), 0);
            QTRY_VERIFY(inSight());
        };

        auto* review = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList")));
        QVERIFY(review);
        walk(review, [&] { return review->property("currentIndex").toInt(); });
        // A failed check inside walk() returns from the lambda and not from the test, so the test
        // has to stop here by itself.
        if (QTest::currentTestFailed()) return;

        // In the application list the row under the keyboard is the one scanned.
        QVERIFY(scene.showSidebar());
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size() > 0, true);
        auto* apps = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("appList")));
        QVERIFY(apps);
        QTRY_COMPARE(apps->property("count").toInt(), 40);
        // The place in `list.apps` of the application the workspace is on, or -1 when there is
        // none. The walk thus checks that each key selects an application, not only that a
        // highlight moves.
        walk(apps, [&] {
            const auto active = rig->activeUrl();
            for (std::size_t i = 0; i < list.apps.size(); ++i)
                if (active && list.apps[i].url == *active) return static_cast<int>(i);
            return -1;
        });
    }

    // A long review: each row shows its size, "≥" with the reason in the
    // row's tooltip when it is partial; the rows sort by size; a filter
    // narrows them, and Select All and Ctrl+A then check the rows in sight
    // only; Ctrl+F goes to the filter.
    void longReviewsSortAndFilter() {
        ExampleHome home;
        const std::string extra = home.home.path() + "/Library/Caches/org.extra.";
        // Runs the real scan and then adds 14 items to its result, so the review has both kinds
        // and is long enough for the filter to appear.
        ScanFunction scan = [extra](const UninstallScanner& scanner, const std::string& url, std::stop_token stop) {
            CatalogueCache cache;
            UninstallReview review = scanner.scan(url, cache, std::move(stop));
            for (int i = 0; i < 14; ++i) {
                // A copy of the last item keeps every field not set here, so the extra rows
                // resemble a found one. They are named org.extra.0 to org.extra.13 and have 1000
                // to 14000 bytes; only number 13, the largest, has a partial size. The list of
                // sharers is emptied so that no copied note appears.
                ReviewItem item = review.items.back();
                item.url = extra + std::to_string(i);
                item.bytes = (i + 1) * 1000;
                item.sizeIsPartial = i == 13;
                item.sharedWith.clear();
                review.items.push_back(item);
            }
            return review;
        };
        WorkspaceRig rig(home, scan);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        const auto count = static_cast<qsizetype>(rig->review()->items.size());
        auto* list = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList")));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), count);

        // Sizes: the largest, partial, says so.
        QStringList sizes;
        for (auto* size : scene.visibleItems(QStringLiteral("itemSize"))) sizes << size->property("text").toString();
        QVERIFY(!sizes.isEmpty());
        auto* sortBox = scene.one(QStringLiteral("reviewSortBox"));
        QVERIFY(sortBox);
        // Emits the signal the box gives when a user picks its second entry; the pane reacts to
        // this signal by putting the largest items first.
        QVERIFY(QMetaObject::invokeMethod(sortBox, "activated", Q_ARG(int, 1)));
        QTRY_COMPARE(scene.one(QStringLiteral("reviewPane"))->property("largestFirst").toBool(), true);
        // The first item in the order the pane shows them. It is read from the pane's data and not
        // from the rows, since a row object's place in the search does not tell its place on
        // screen.
        const auto firstUrl = [&] {
            const auto shown = scene.one(QStringLiteral("reviewPane"))->property("shownItems").toList();
            return shown.isEmpty() ? QString() : shown.first().value<ReviewItemValue>().url;
        };
        QCOMPARE(firstUrl(), q(extra + "13"));
        QQuickItem* largest = nullptr;
        // The row is searched for at every poll and kept once found, as the list may make the row
        // for the new first item only on a later frame.
        QTRY_VERIFY((largest = [&]() -> QQuickItem* {
            for (auto* row : scene.visibleItems(QStringLiteral("reviewRow")))
                if (row->property("url").toString() == q(extra + "13")) return row;
            return nullptr;
        }()) != nullptr);
        QList<QObject*> sizeLabel;
        collect(largest, QStringLiteral("itemSize"), sizeLabel);
        QVERIFY(sizeLabel.value(0)->property("text").toString().startsWith(QStringLiteral("≥ ")));
        QVERIFY(attached(largest, "ToolTip.text").contains(QStringLiteral("at least the one shown")));

        // Ctrl+F: the filter, not the application search.
        QVERIFY(scene.isVisible(QStringLiteral("reviewFilterField")));
        // The list takes the keyboard first, so the focus found on the filter afterwards can only
        // come from Ctrl+F.
        list->forceActiveFocus();
        QTest::keyClick(scene.window(), Qt::Key_F, Qt::ControlModifier);
        auto* filter = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewFilterField")));
        QTRY_VERIFY(filter->hasActiveFocus());
        typeText(scene.window(), QStringLiteral("org.extra.1"));
        // 1 and 10 to 13.
        QTRY_COMPARE(list->property("count").toInt(), 5);

        // Starts from one selected item that the filter hides. Ctrl+A then adds the five rows in
        // sight, 1 + 5 = 6: it neither drops the hidden one nor takes in hidden rows such as
        // number 2.
        rig->setSelection({home.app});
        list->forceActiveFocus();
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(rig->selection().size(), std::size_t{6});
        QVERIFY(rig->selection().contains(home.app));
        QVERIFY(!rig->selection().contains(extra + "2"));
        // The button speaks of the rows in sight: all five are checked, so it offers to deselect,
        // although other items of the review are not selected. Pressing it takes away those five
        // and leaves the hidden application selected.
        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Deselect All"));
        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        QVERIFY(rig->selection() == std::set<std::string>{home.app});

        // A filter that matches nothing says so.
        filter->forceActiveFocus();
        typeText(scene.window(), QStringLiteral("zzz"));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewFilterEmpty")));
    }

    // Keys of the lists: type-ahead in the review and the application list,
    // Ctrl+A checking every row, the Menu key and Shift+F10 opening a row's
    // menu, F9 hiding and showing the sidebar; with a short review Ctrl+F
    // goes to the application search.
    void keysOfTheLists() {
        ExampleHome home;
        // An application whose displayed name differs from its file name, Other/Example.app. The
        // type-ahead further down has to find it by the name the list shows.
        home.makeCopy("Other", "Copper Draw");
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        auto* list = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList")));
        list->forceActiveFocus();
        QTRY_VERIFY(list->hasActiveFocus());

        // The path of the current row, through its index into the items the pane shows. An index
        // outside the list gives an empty text, so a poll during a change is merely unsuccessful.
        const auto currentUrl = [&] {
            const int i = list->property("currentIndex").toInt();
            const auto shown = scene.one(QStringLiteral("reviewPane"))->property("shownItems").toList();
            return i >= 0 && i < shown.size() ? shown.at(i).value<ReviewItemValue>().url : QString();
        };
        // Three keys in quick succession make one prefix, "com".
        typeText(scene.window(), QStringLiteral("com"));
        QTRY_VERIFY(ViewText::fileName(currentUrl()).startsWith(QStringLiteral("com.")));
        // Pauses long enough for that prefix to lapse. Typed too soon, the E would extend it to
        // "come" and not begin a new search for "Example".
        QTest::qWait(1100);
        QTest::keyClick(scene.window(), Qt::Key_E);
        QTRY_VERIFY(ViewText::fileName(currentUrl()).startsWith(QStringLiteral("Example")));

        // Emptied first, so that a full selection afterwards is the work of Ctrl+A alone.
        rig->setSelection({});
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(rig->selection().size(), rig->review()->items.size());

        // There may be several menus of this name in the list, one visible at most, so the open
        // one is picked out by its state.
        const auto openedMenu = [&]() -> QObject* {
            QList<QObject*> menus;
            collect(list, QStringLiteral("reviewRowMenu"), menus);
            for (auto* candidate : menus)
                if (candidate->property("visible").toBool()) return candidate;
            return nullptr;
        };
        // Both keys have to open the menu. It is closed, and its closing waited for, between the
        // two rounds; otherwise the second round could find the first one's menu still open. The
        // list is given the keyboard again each time.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            list->forceActiveFocus();
            QTest::keyClick(scene.window(), key, modifiers);
            QTRY_VERIFY(openedMenu() != nullptr);
            QObject* opened = openedMenu();
            QVERIFY(QMetaObject::invokeMethod(opened, "close"));
            QTRY_VERIFY(!opened->property("visible").toBool());
        }

        // Ctrl+F with a short review: the application search.
        QTest::keyClick(scene.window(), Qt::Key_F, Qt::ControlModifier);
        auto* search = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("searchField")));
        QTRY_VERIFY(search->hasActiveFocus());

        // Type-ahead in the application list selects, and so scans.
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{2});
        auto* apps = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("appList")));
        apps->forceActiveFocus();
        // "cop" begins "Copper Draw", the name on the row. The check on the path then shows that
        // moving to a row by typing makes the workspace take up that application.
        typeText(scene.window(), QStringLiteral("cop"));
        QTRY_VERIFY(rig->activeUrl() && rig->activeUrl()->ends_with("Other/Example.app"));

        // F9: the sidebar goes and comes back.
        QTest::keyClick(scene.window(), Qt::Key_F9);
        QTRY_VERIFY(!scene.isVisible(QStringLiteral("sidebar")));
        QTest::keyClick(scene.window(), Qt::Key_F9);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("sidebar")));
    }

    void selectAllTurnsEveryCheckboxOnAndOff() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        const auto count = rig->review()->items.size();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("selectAllButton")));
        // All the boxes have to exist before the loops below, which would otherwise pass over
        // those not yet made.
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("itemCheckBox")).size(), static_cast<qsizetype>(count));

        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Select All"));
        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        // Checked in the workspace first and then box by box on screen, so the two cannot drift
        // apart unnoticed.
        QCOMPARE(rig->selection().size(), count);
        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Deselect All"));
        for (auto* box : scene.visibleItems(QStringLiteral("itemCheckBox"))) QVERIFY(box->property("checked").toBool());

        // The button's second meaning: with everything selected it clears the selection, the
        // footer says so and Frop is disabled.
        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        QVERIFY(rig->selection().empty());
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")), QStringLiteral("No files selected"));
        QVERIFY(!scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
        for (auto* box : scene.visibleItems(QStringLiteral("itemCheckBox"))) QVERIFY(!box->property("checked").toBool());

        // One checkbox on: the button offers to select all again.
        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("itemCheckBox")).first()));
        QCOMPARE(rig->selection().size(), std::size_t{1});
        // "1 selected, " is exactly 12 characters. The size that follows depends on the item and
        // is left out.
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")).left(12), QStringLiteral("1 selected, "));
        QVERIFY(scene.visibleItems(QStringLiteral("itemCheckBox")).first()->property("checked").toBool());
        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Select All"));
    }

    // A row's label flips its checkbox; its menu copies the full path.
    void rowLabelAndCopyPath() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));

        QQuickItem* row = nullptr;
        // Finds the row by its path and stores it in `row` for the steps below. It is polled, as
        // the list may not have made the row yet.
        const auto findRow = [&] {
            for (auto* candidate : scene.visibleItems(QStringLiteral("reviewRow")))
                if (candidate->property("url").toString() == q(home.nameMatched)) row = candidate;
            return row != nullptr;
        };
        QTRY_VERIFY(findRow());
        QList<QObject*> name;
        collect(row, QStringLiteral("itemName"), name);
        // This item was found by its name only and so starts unchecked, which makes the click on
        // its label select it.
        QVERIFY(!rig->selection().contains(home.nameMatched));
        QVERIFY(scene.click(qobject_cast<QQuickItem*>(name.value(0))));
        QVERIFY(rig->selection().contains(home.nameMatched));

        // A known text in the clipboard, so that the path read at the end can only come from this
        // menu and not from something copied earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(scene.click(row, Qt::RightButton));
        QTRY_VERIFY(!scene.visibleItems(QStringLiteral("copyPathItem")).isEmpty());
        auto* copy = scene.visibleItems(QStringLiteral("copyPathItem")).first();
        QCOMPARE(copy->property("text").toString(), QStringLiteral("Copy Path"));
        QVERIFY(scene.click(copy));
        QCOMPARE(QGuiApplication::clipboard()->text(), q(home.nameMatched));
    }

    void escapeClosesTheReview() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));

        QTest::keyClick(scene.window(), Qt::Key_Escape);
        // The review is gone from the workspace as soon as the key has been handled; the pane
        // follows on screen, so the drop zone is waited for.
        QVERIFY(!rig->review());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("dropZone")));
    }

    void fropButtonFropsWithTheSoundPreference() {
        ExampleHome home;
        // Not opened yet: the mover waits, and everything down to gate.open() is checked while the
        // frop is running.
        MoverGate gate([](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            result.moved = items;
            return result;
        });
        WorkspaceRig rig(home, {}, gate.function());
        auto chooser = std::make_shared<QmlApplicationChooser>();
        // The workspace and the window share one chooser, as a panel needs. The spy would record a
        // request, so its count of 0 below means that the key and the menu command were both held
        // back.
        rig->setApplicationChooser(chooser);
        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        Scene scene(rig, chooser.get());
        QVERIFY(scene.openAndScan(home.app));
        // Taken before the frop, since the completion text counts the items that were selected
        // then.
        const auto selected = rig->selectedItems().size();

        QVERIFY(scene.click(QStringLiteral("fropButton")));
        QVERIFY(gate.waitUntilEntered());
        QTRY_VERIFY(rig->isFropping());
        QVERIFY(!scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
        QVERIFY(!scene.one(QStringLiteral("selectAllButton"))->property("enabled").toBool());
        QVERIFY(!scene.one(QStringLiteral("chooseAppButton"))->property("enabled").toBool());
        QVERIFY(scene.one(QStringLiteral("historyButton"))->property("enabled").toBool());
        // A drop that would be accepted at any other time is refused during the frop, and no
        // highlight stays behind.
        QVERIFY(!scene.drag({fileUrl(home.app)}, true));
        QVERIFY(!scene.isVisible(QStringLiteral("dropHighlight")));
        // No panel opens during a frop; the History command stays.
        QVERIFY(!scene.one(QStringLiteral("chooseAppMenuItem"))->property("enabled").toBool());
        QTest::keyClick(scene.window(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(requested.size(), 0);
        QVERIFY(scene.one(QStringLiteral("historyShortcut"))->property("enabled").toBool());
        // Escape does not close a review that is being fropped.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QVERIFY(rig->review());
        gate.open();
        rig.settle();

        QCOMPARE(gate.calls(), 1);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("completedView")));
        QCOMPARE(scene.text(QStringLiteral("completedText")),
                 QString::number(selected) + QStringLiteral(" items from Example"));
        QCOMPARE(rig.sound.plays(), 1);
        // The moved items fire the phaser once; it ends by itself.
        QCOMPARE(rig->fropPulse(), 1);
        // The pulse counter moves once per frop and sets off the animation, which is caught while
        // it runs and then waited out. Its last frame has opacity 0, so nothing of it stays on
        // screen.
        auto* shot = scene.one(QStringLiteral("phaserShot"));
        QVERIFY(shot);
        QVERIFY(shot->property("firing").toBool());
        QTRY_VERIFY(!shot->property("firing").toBool());
        QCOMPARE(shot->property("frame").toMap().value(QStringLiteral("opacity")).toDouble(), 0.0);
    }

    // The completion offers Undo; Ctrl+Z, like the button, puts the frop
    // back and the application's review returns.
    void undoAfterAFrop_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+Z") << true;
    }
    void undoAfterAFrop() {
        QFETCH(bool, byKey);
        ExampleHome home;
        // No mover is given, so the rig's own does the work and the files really move: the
        // application's path is gone after the frop and back after the undo.
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        // A copy of the selected paths. The selection belongs to a review that goes with the frop,
        // and the list is needed at the end to see that every one of them is back.
        const auto moved = rig->selection();
        // Before a frop there is nothing to undo: the key leaves the review be.
        QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier);
        rig.settle();
        QVERIFY(rig->review());
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        rig.settle();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("completedView")));
        QVERIFY(!std::filesystem::exists(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("undoFropButton")));
        QCOMPARE(scene.text(QStringLiteral("undoFropButton")), QStringLiteral("Undo"));
        // The review the keyboard was on has gone: it is on Undo now.
        QTRY_VERIFY(qobject_cast<QQuickItem*>(scene.one(QStringLiteral("undoFropButton")))->hasActiveFocus());

        if (byKey)
            QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier);
        else
            QVERIFY(scene.click(QStringLiteral("undoFropButton")));
        // Given more time than the default, because the files have to be put back and the
        // application scanned again before the review returns.
        QTRY_VERIFY_WITH_TIMEOUT(rig->review().has_value(), kPatience);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));
        for (const auto& path : moved) QVERIFY2(std::filesystem::exists(path), path.c_str());
        QVERIFY(!scene.isVisible(QStringLiteral("noticeBanner")));
    }

    void historyOpensOnceAndComesToTheFront() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        // Made when it is first opened, not with the main window.
        QVERIFY(scene.all(QStringLiteral("historyWindow")).isEmpty());

        // The key makes the window during its own handling, so it can be looked up on the next
        // line; only its appearance on screen is waited for.
        QTest::keyClick(scene.window(), Qt::Key_Y, Qt::ControlModifier);
        auto* history = qobject_cast<QWindow*>(scene.one(QStringLiteral("historyWindow")));
        QVERIFY(history);
        QTRY_VERIFY(history->isVisible());
        QCOMPARE(history->title(), QStringLiteral("Frop History"));
        QCOMPARE(history->size(), QSize(800, 510));

        // Brings the main window to the front first, so the History window becoming active again
        // is the button's doing. The count afterwards shows that the button used the existing
        // window.
        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window()));
        QVERIFY(scene.click(QStringLiteral("historyButton")));
        QTRY_VERIFY(history->isActive());
        QCOMPARE(scene.all(QStringLiteral("historyWindow")).size(), 1);

        // Items put back from the History window may bring an application
        // back: the application list is read again.
        rig.settle();
        // Nothing may be loading at this point, so the loading seen after the signal can only be
        // the reload it caused.
        QTRY_VERIFY(!rig->isLoadingApps());
        // Emits the window's own signal by name, as if one item had been put back; no item has to
        // be moved for it.
        QVERIFY(QMetaObject::invokeMethod(history, "itemsPutBack", Q_ARG(QString, QString()), Q_ARG(int, 1)));
        QVERIFY(rig->isLoadingApps());
        rig.settle();
    }
    void aFailedItemShowsItsReasonInRed() {
        ExampleHome home;
        // Fails exactly one item, the caches, and reports the rest as moved. Like other movers in
        // these tests it changes no file.
        MoverGate mover([&home](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            for (const auto& item : items) {
                if (item.url == home.caches)
                    result.failures.push_back({item, "The item is in use."});
                else
                    result.moved.push_back(item);
            }
            return result;
        });
        WorkspaceRig rig(home, {}, mover.function());
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        QVERIFY(QQuickTest::qWaitForPolish(scene.window()));
        // The left edge of the footer's text in window coordinates, or -1 when it is not there. It
        // is asked for again at each call, since the layout moves it.
        const auto statusX = [&scene] {
            auto* status = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("selectionStatus")));
            return status ? status->mapToScene(QPointF()).x() : -1;
        };
        // Measured after a polish and before the frop. During the frop the text has to stand
        // further right, to make room for the indicator, and afterwards exactly here again.
        const qreal statusBefore = statusX();
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        // While the frop runs, the progress indicator comes before the text.
        QVERIFY(mover.waitUntilEntered());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropProgress")));
        QTRY_VERIFY(statusX() > statusBefore);
        mover.open();
        rig.settle();

        // The rows that remain are what did not move: the caches, which failed, and the item found
        // by name, which was not selected.
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), qsizetype{2});
        // The footer's text is back where it was once the frop has ended.
        QTRY_COMPARE(statusX(), statusBefore);
        for (auto* row : scene.visibleItems(QStringLiteral("reviewRow"))) {
            QList<QObject*> failure, box;
            collect(row, QStringLiteral("itemFailure"), failure);
            collect(row, QStringLiteral("itemCheckBox"), box);
            const bool failed = row->property("url").toString() == q(home.caches);
            QCOMPARE(failure.first()->property("visible").toBool(), failed);
            if (failed) {
                QCOMPARE(failure.first()->property("text").toString(), QStringLiteral("The item is in use."));
                // A failed item stays open to another try, so its box is not disabled.
                QVERIFY(box.first()->property("enabled").toBool());
            }
        }
        // The reason is red, and readable on a light and on a dark palette.
        QList<QObject*> reasons;
        for (auto* row : scene.visibleItems(QStringLiteral("reviewRow")))
            if (row->property("url").toString() == q(home.caches)) collect(row, QStringLiteral("itemFailure"), reasons);
        QCOMPARE(reasons.size(), qsizetype{1});
        // The palette belongs to the whole process. The guard puts it back even when a check below
        // fails and leaves the test early.
        const QPalette original = QGuiApplication::palette();
        const auto restore = qScopeGuard([&original] { QGuiApplication::setPalette(original); });
        for (const bool dark : {false, true}) {
            QPalette palette = original;
            palette.setColor(QPalette::Window, dark ? QColor(0x2d, 0x2d, 0x30) : QColor(0xef, 0xef, 0xef));
            palette.setColor(QPalette::WindowText, dark ? QColor(0xee, 0xee, 0xee) : QColor(Qt::black));
            palette.setColor(QPalette::Text, dark ? QColor(0xee, 0xee, 0xee) : QColor(Qt::black));
            QGuiApplication::setPalette(palette);
            // Red here means more than twice the green and twice the blue. The colour must also
            // have 4.5:1 against the window's background, so one fixed red for both palettes is
            // not enough unless it suits both. It is polled, as QML takes up a new palette through
            // events.
            const auto readableRed = [&] {
                const QColor reason = reasons.first()->property("color").value<QColor>();
                return reason.red() > 2 * reason.green() && reason.red() > 2 * reason.blue() &&
                       contrast(reason, palette.color(QPalette::Window)) >= 4.5;
            };
            QTRY_VERIFY2(readableRed(), qPrintable(reasons.first()->property("color").value<QColor>().name()));
        }
        QVERIFY(scene.isVisible(QStringLiteral("noticeBanner")));
        QVERIFY(!scene.text(QStringLiteral("noticeText")).isEmpty());
    }

    // Every pair of colours the windows draw one on the other, from the
    // palette's roles and the tints made from them, in a light and a dark
    // palette: texts at 4.5:1 or more, focus rings, outlines and symbols at
    // 3:1 or more.
    void contrastTable_data() {
        QTest::addColumn<QPalette>("desktop");
        // A palette made from one colour: Qt derives the other roles from it, dark text included.
        // The second row is the palette the process started with.
        QTest::newRow("light") << QPalette(QColor(0xef, 0xef, 0xef));
        QTest::newRow("light, Qt's own") << QGuiApplication::palette();
        QTest::newRow("dark") << darkDesktopPalette();
    }
    void contrastTable() {
        QFETCH(QPalette, desktop);
        const QPalette original = QGuiApplication::palette();
        const auto restore = qScopeGuard([&original] { QGuiApplication::setPalette(original); });
        // The table is checked on the palette after this treatment, the one the windows get to
        // see; the desktop's own may fall short.
        const QPalette palette = readablePalette(desktop);
        QGuiApplication::setPalette(palette);

        QQmlEngine engine;
        // A small QML item reads the tints, since they are made in QML from a palette. Its
        // `palette` comes from the application, so the palette has to be set before the component
        // is created.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Skarbo.History\nItem {\n"
                          "  property color alert: Tints.alert(palette)\n"
                          "  property color alertOnHighlight: Tints.alertOnHighlight(palette)\n"
                          "  property color warning: Tints.warning(palette)\n"
                          "  property color outline: Tints.outline(palette)\n}\n",
                          QUrl());
        std::unique_ptr<QObject> tints(component.create());
        QVERIFY2(tints, qPrintable(component.errorString()));
        const auto tint = [&tints](const char* name) { return tints->property(name).value<QColor>(); };
        // Colours are read from the active group, the one in use in a window that has the
        // keyboard.
        const auto role = [&palette](QPalette::ColorRole r) { return palette.color(QPalette::Active, r); };
        // If the alert tint were simply the text colour, the failure rows below would pass without
        // any tint being made.
        QVERIFY(tint("alert") != role(QPalette::Text));

        struct Pair {
            const char* what;
            QColor front, back;
            double least;
        };
        const QColor base = role(QPalette::Base), window = role(QPalette::Window);
        const QColor highlight = role(QPalette::Highlight);
        // Secondary texts are drawn at 0.7 opacity, so they are mixed with their background first
        // and the mixture is measured. Text that has exactly 4.5:1 at full strength would fall
        // below that once mixed.
        const std::vector<Pair> pairs = {
            {"text on the base", role(QPalette::Text), base, 4.5},
            {"text on the window", role(QPalette::WindowText), window, 4.5},
            {"button text", role(QPalette::ButtonText), role(QPalette::Button), 4.5},
            {"selected text, the Frop button's label", role(QPalette::HighlightedText), highlight, 4.5},
            {"placeholder text", role(QPalette::PlaceholderText), base, 4.5},
            {"secondary text (0.7) on the base", over(role(QPalette::Text), base, 0.7), base, 4.5},
            {"secondary text (0.7) on the window", over(role(QPalette::WindowText), window, 0.7), window, 4.5},
            {"a failure on the base", tint("alert"), base, 4.5},
            {"a failure on the window", tint("alert"), window, 4.5},
            {"a failure on a selected row", tint("alertOnHighlight"), highlight, 4.5},
            {"the warning symbol", tint("warning"), window, 3},
            {"an unchecked checkbox's outline", tint("outline"), base, 3},
            {"the Frop button's focus ring", role(QPalette::WindowText), window, 3},
            {"the Frop button's inner ring", role(QPalette::HighlightedText), highlight, 3},
            {"a list's focus frame", highlight, base, 3},
        };
        for (const auto& [what, front, back, least] : pairs) {
            const double ratio = contrastRatio(front, back);
            // The three texts are filled in by one call and the number by a second, with two
            // decimals, so a failure reads like "button text: #000000 on #ffffff is 21.00:1".
            QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                    .arg(QLatin1String(what), front.name(), back.name())
                                                    .arg(ratio, 0, 'f', 2)));
        }
        // A palette that already reads well is left as it is.
        QCOMPARE(readablePalette(palette), palette);
    }

    // The toolbar's symbols are the icon theme's symbolic ones, drawn in the
    // button text's colour, with our own artwork where the theme has none:
    // a full-colour theme icon tinted would be a shapeless silhouette.
    void toolbarIconsAreSymbolic() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        // Theme and search paths are saved and restored together, because both are replaced below
        // when Adwaita is installed.
        const QString theme = QIcon::themeName();
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeName(theme);
            QIcon::setThemeSearchPaths(searchPaths);
        });
        // The installed theme, as a GNOME desktop names it (the test mode of
        // the standard paths hides the system's icon folders).
        const bool adwaita = QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists();
        // Without that theme on the machine the test still checks the form of each address, our
        // own file and the colour; it only leaves out whether the theme has the icon.
        if (adwaita) {
            QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        for (const char* name : {"sidebarButton", "chooseAppButton", "historyButton"}) {
            auto* button = scene.one(QString::fromLatin1(name));
            QVERIFY2(button, name);
            // image://theme/<theme icon>?fallback=<our own file>
            const QUrl source = QQmlProperty::read(button, QStringLiteral("icon.source")).toUrl();
            QCOMPARE(source.scheme(), QStringLiteral("image"));
            QCOMPARE(source.host(), QStringLiteral("theme"));
            const QString icon = source.path().mid(1);
            QVERIFY2(icon.endsWith(QLatin1String("-symbolic")), qPrintable(icon));
            if (adwaita) QVERIFY2(QIcon::hasThemeIcon(icon), qPrintable(icon));
            // The fallback has to exist among the program's resources, or a theme without the icon
            // would leave the button empty.
            const QString fallback = QUrlQuery(source).queryItemValue(QStringLiteral("fallback"));
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/") + fallback), qPrintable(source.toString()));
            // Compared with the button's own text colour and not with a fixed one, so the symbols
            // have to follow whatever palette is in force.
            QCOMPARE(QQmlProperty::read(button, QStringLiteral("icon.color")).value<QColor>(),
                     QQmlProperty::read(button, QStringLiteral("palette.buttonText")).value<QColor>());
        }
    }

    // Ctrl+O opens the picker, titled as the workspace asks, and its
    // answer reaches the workspace as a scan.
    void chooseAppOpensThePicker() {
        ExampleHome home;
        WorkspaceRig rig(home);
        auto chooser = std::make_shared<QmlApplicationChooser>();
        rig->setApplicationChooser(chooser);
        Scene scene(rig, chooser.get());
        QVERIFY(scene.show());
        // Made when it is first asked for, not with the main window.
        QVERIFY(scene.all(QStringLiteral("chooserPanel")).isEmpty());

        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        QTest::keyClick(scene.window(), Qt::Key_O, Qt::ControlModifier);
        auto* panel = scene.one(QStringLiteral("chooserPanel"));
        QVERIFY(panel);
        QTRY_VERIFY(panel->property("opened").toBool());
        QCOMPARE(requested.size(), 1);
        QVERIFY(rig->isPickerOpen());
        QCOMPARE(panel->property("title").toString(), QStringLiteral("Choose an application"));
        QCOMPARE(scene.text(QStringLiteral("pickerScanButton")), QStringLiteral("Scan"));
        // The request's third argument is the folder the workspace asks to start in; the panel has
        // to show that very folder.
        QCOMPARE(panel->property("folder").toUrl(), requested.first().at(2).toUrl());

        // Escape cancels: the workspace hears "nothing chosen" and scans nothing.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QTRY_VERIFY(!rig->isPickerOpen());
        QVERIFY(!panel->property("visible").toBool());
        // The cancel is judged by what did not happen: the picker is closed, and the workspace has
        // taken up no scan.
        QVERIFY(!rig->scanningUrl().has_value());

        QTest::keyClick(scene.window(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(panel->property("opened").toBool());
        // Goes straight to the temporary home's Applications folder, since the panel's usual
        // starting place is outside it. The one entry there is the example application.
        QMetaObject::invokeMethod(panel, "openFolder", Q_ARG(QVariant, q(home.home / "Applications")));
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("pickerEntry")).size(), qsizetype{1});
        QTRY_VERIFY(scene.one(QStringLiteral("pickerScanButton"))->property("enabled").toBool());
        QVERIFY(scene.click(QStringLiteral("pickerScanButton")));
        QTRY_VERIFY(!rig->isPickerOpen());
        rig.settle();
        // Tests for the review first, because the scan may not have produced one when the polling
        // begins.
        QTRY_VERIFY(rig->review() && rig->review()->app.url == home.app);
        // The keyboard is on the review the choice brought.
        QTRY_VERIFY(qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList"))) &&
                    qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList")))->hasActiveFocus());
    }

    // The picker offers application bundles only: a bundle is one item
    // that Return scans, a plain folder is browsed into and can never be
    // chosen.
    void thePickerChoosesBundlesOnly() {
        ExampleHome home;
        WorkspaceRig rig(home);
        // A plain folder next to the bundle, with a bundle inside: something to browse into and
        // something to find there.
        const std::string tools = home.home / "Applications/Tools";
        const std::string nested = makeBundle(tools, "Nested.app", appInfo("Nested", "org.sample.Nested"));
        Scene scene(rig);
        QVERIFY(scene.show());
        QVariant made;
        // Calls a function of the main window's QML that gives back the panel. Values pass between
        // C++ and QML functions as QVariant, hence the type of the return argument.
        QVERIFY(QMetaObject::invokeMethod(scene.window(), "madePicker", Q_RETURN_ARG(QVariant, made)));
        auto* panel = made.value<QObject*>();
        QVERIFY(panel);
        QCOMPARE(scene.one(QStringLiteral("chooserPanel")), panel);
        // Connected by the signal's text, as the panel is a QML type with no C++ class whose
        // signal could be named. With no chooser on this scene, the spy is where the answers are
        // seen.
        QSignalSpy answers(panel, SIGNAL(answered(QString)));
        QMetaObject::invokeMethod(panel, "openAt", Q_ARG(QVariant, fileUrl(home.home / "Applications")));
        QTRY_VERIFY(panel->property("opened").toBool());

        // The visible entries in sorted order, read again at each poll because opening a folder
        // replaces them.
        const auto names = [&scene] {
            QStringList shown;
            for (auto* entry : scene.visibleItems(QStringLiteral("pickerEntry"))) shown << entry->property("text").toString();
            shown.sort();
            return shown;
        };
        auto* scanButton = scene.one(QStringLiteral("pickerScanButton"));
        // The bundle is listed by its name, the folder as it is.
        QTRY_COMPARE(names(), (QStringList{QStringLiteral("Example"), QStringLiteral("Tools")}));
        // The first entry is highlighted on opening, and it is the bundle; the Down below
        // therefore lands on the folder.
        QTRY_COMPARE(panel->property("highlightedBundle").toString(), q(home.app));
        QVERIFY(scanButton->property("enabled").toBool());

        // A plain folder highlighted: Scan is disabled and cannot choose it.
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QTRY_VERIFY(!scanButton->property("enabled").toBool());
        // Calls the panel's scan directly, past the disabled button. The panel has to refuse by
        // itself: it stays open and gives no answer.
        QMetaObject::invokeMethod(panel, "scan");
        QVERIFY(panel->property("visible").toBool());
        QCOMPARE(answers.size(), 0);

        // Return opens the folder; Backspace goes back.
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QTRY_COMPARE(names(), QStringList{QStringLiteral("Nested")});
        QTRY_COMPARE(panel->property("highlightedBundle").toString(), q(nested));
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        QTRY_COMPARE(names(), (QStringList{QStringLiteral("Example"), QStringLiteral("Tools")}));
        // The enclosing folder's button and Alt+Up go up one more.
        QVERIFY(scene.one(QStringLiteral("pickerUpButton"))->property("enabled").toBool());
        QTest::keyClick(scene.window(), Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(panel->property("folder").toUrl(), fileUrl(home.home.path()));
        // Back into the folder the walk started in, so the last step has the bundle highlighted
        // again.
        QMetaObject::invokeMethod(panel, "openFolder", Q_ARG(QVariant, q(home.home / "Applications")));
        QTRY_COMPARE(names(), (QStringList{QStringLiteral("Example"), QStringLiteral("Tools")}));

        // Return on a bundle scans it rather than opening it.
        QTRY_COMPARE(panel->property("highlightedBundle").toString(), q(home.app));
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QTRY_VERIFY(!panel->property("visible").toBool());
        // One answer in the whole test, given by the last Return. The browsing before it,
        // including Return on the folder, gave none.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toString(), q(home.app));
    }

    // The picker opens in /Applications when it exists, else in
    // ~/Applications, else in the home folder.
    void thePickerStartsInAFolderThatExists_data() {
        // "existing" names the folders to make and "expected" the one to start in. When none
        // exists the start folder is still the answer, although there is nothing to open there.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << QStringList{"start", "apps", "home"} << QStringLiteral("start");
        QTest::newRow("no start folder") << QStringList{"apps", "home"} << QStringLiteral("apps");
        QTest::newRow("home only") << QStringList{"home"} << QStringLiteral("home");
        QTest::newRow("none") << QStringList{} << QStringLiteral("start");
    }
    void thePickerStartsInAFolderThatExists() {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TempDir dir;
        // Short names for three places in one temporary folder. "apps" lies inside "home", so
        // making it makes the home as well, which fits the rows that list both.
        const std::map<QString, std::string> folders{
            {QStringLiteral("start"), dir / "Applications"},
            {QStringLiteral("apps"), dir / "home/Applications"},
            {QStringLiteral("home"), dir / "home"}};
        for (const auto& name : existing) makeFolders(folders.at(name));
        // A file where a folder is expected is no place to start either.
        if (!existing.contains(QStringLiteral("start"))) writeFile(folders.at(QStringLiteral("start")), "not a folder");
        ChooserSettings settings;
        // The order of the fallbacks is the order of preference: the applications folder in the
        // home, then the home itself. No window is needed, as openingFolder() works from the
        // settings alone.
        settings.startFolder = folders.at(QStringLiteral("start"));
        settings.fallbackFolders = {folders.at(QStringLiteral("apps")), folders.at(QStringLiteral("home"))};
        QCOMPARE(QmlApplicationChooser::openingFolder(settings), q(folders.at(expected)));
    }

    // Only the name is judged, so no file has to exist. The extension counts in any letter case,
    // but it has to come last, needs something before it, and the name may not contain a folder.
    void bundlesAreKnownByTheirExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bundle");
        QTest::newRow("bundle") << QStringLiteral("Example.app") << true;
        QTest::newRow("any letter case") << QStringLiteral("Example.APP") << true;
        QTest::newRow("plain folder") << QStringLiteral("Applications") << false;
        QTest::newRow("extension alone") << QStringLiteral(".app") << false;
        QTest::newRow("inside another name") << QStringLiteral("Example.app.zip") << false;
        QTest::newRow("a path") << QStringLiteral("Tools/Example.app") << false;
    }
    void bundlesAreKnownByTheirExtension() {
        QFETCH(QString, name);
        QFETCH(bool, bundle);
        QCOMPARE(ViewText::isApplicationBundle(name), bundle);
    }

    // The picker says why a scan would refuse the highlighted entry before
    // Scan is enabled: by the scan's own vetting, not by the name alone.
    void thePickerRefusesWhatAScanWouldRefuse() {
        // Five entries, one for each way the vetting can go: a proper bundle, one with folders but
        // no contents, a link to a proper one, a file of another kind and a complete bundle that
        // lies in the trash. An empty text means that there is nothing to refuse.
        ExampleHome home;
        const std::string broken = home.home / "Applications/Broken Thing.app";
        std::filesystem::create_directories(broken + "/Contents/MacOS");
        const std::string link = home.home / "Applications/Link.app";
        std::filesystem::create_directory_symlink(home.app, link);
        const std::string text = home.home / "Applications/notes.txt";
        skarbo::testing::writeFile(text, "not an application");
        const std::string trashed = skarbo::testing::makeBundle(home.trashFiles(), "Trashed.app",
                                                                skarbo::testing::appInfo("Trashed", "com.example.Trashed"));

        QCOMPARE(ViewText::pickerRefusal(QString::fromStdString(home.app)), QString());
        QCOMPARE(ViewText::pickerRefusal(QString::fromStdString(broken)),
                 QString::fromUtf8(skarbo::host::wording::kNotAnApplication));
        QCOMPARE(ViewText::pickerRefusal(QString::fromStdString(trashed)),
                 QString::fromUtf8(skarbo::host::wording::kManagedBySystem));
        // The link is refused although the application it leads to is accepted above, and the
        // reason names the link itself.
        QVERIFY(ViewText::pickerRefusal(QString::fromStdString(link)).contains(QString::fromStdString(link)));
        QCOMPARE(ViewText::pickerRefusal(QString::fromStdString(text)),
                 QStringLiteral("Skarbo needs an application bundle or an AppImage."));
    }

    // Tab goes through the controls in reading order: the toolbar, the
    // sidebar's search field and list, then the review from its close
    // button down to the frop button.
    void tabFollowsTheReadingOrder() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        QVERIFY(scene.showSidebar());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));

        // Eleven stops. The review is short here, so its filter field is not among them.
        const QStringList expected{QStringLiteral("sidebarButton"),  QStringLiteral("refreshButton"),
                                   QStringLiteral("chooseAppButton"), QStringLiteral("historyButton"),
                                   QStringLiteral("searchField"),     QStringLiteral("appList"),
                                   QStringLiteral("closeReviewButton"), QStringLiteral("reviewSortBox"),
                                   QStringLiteral("selectAllButton"),
                                   QStringLiteral("reviewList"),      QStringLiteral("fropButton")};
        // Wherever the chain starts, one round visits each of them once, in
        // this order.
        QStringList seen;
        // At most two rounds, 22 presses: one may be spent on reaching the first stop and one on
        // recording. The loop ends earlier once eleven names are noted.
        for (int i = 0; i < 2 * expected.size() && seen.size() < expected.size(); ++i) {
            QTest::keyClick(scene.window(), Qt::Key_Tab);
            QQuickItem* focus = scene.window()->activeFocusItem();
            QVERIFY(focus);
            // A list passes the keyboard on to its current row.
            while (focus && !expected.contains(focus->objectName())) focus = focus->parentItem();
            const QString name = focus ? focus->objectName() : QString();
            // Recording starts at the first expected control. After that every stop is noted, with
            // an empty name for one that is not expected, so an extra stop in between spoils the
            // comparison and is not passed over.
            if (name == expected.first() || !seen.isEmpty()) seen << name;
        }
        QCOMPARE(seen, expected);
    }

    // From the search field, Down enters the list; Up and Down select the
    // row above or below, and a selected row is scanned.
    void theApplicationListWorksFromTheKeyboard() {
        ExampleHome home;
        FixedApps list{.apps = {home.listed("Example", "com.example.Example"), home.listed("Other", "org.sample.Other")}};
        ScanGate gate;
        WorkspaceRig rig(home, gate.function(), {}, list.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        QVERIFY(scene.showSidebar());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{2});
        auto* search = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("searchField")));
        auto* appList = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("appList")));
        search->forceActiveFocus();

        QTest::keyClick(scene.window(), Qt::Key_Down);
        QTRY_VERIFY(appList->hasActiveFocus());
        // The first Down only hands the keyboard to the list. No row is selected by it, so nothing
        // is scanned until the second.
        QCOMPARE(gate.urls().size(), std::size_t{0});
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QTRY_COMPARE(gate.entered(home.app), 1);
        QCOMPARE(rig->qmlActiveUrl(), q(home.app));
        QCOMPARE(appList->property("currentIndex").toInt(), 0);

        const std::string other = list.apps[1].url;
        QTest::keyClick(scene.window(), Qt::Key_Down);
        // The first scan is still held at the gate, so moving on does not have to wait for it.
        QTRY_COMPARE(gate.entered(other), 1);
        QCOMPARE(appList->property("currentIndex").toInt(), 1);
        // The last row stays selected; Return on the row under review does
        // nothing more.
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QTest::keyClick(scene.window(), Qt::Key_Up);
        // Coming back to the first row scans it a second time, since its earlier scan was left for
        // the other application's. The line below shows that neither Down at the end of the list
        // nor Return started another scan of the last row.
        QTRY_COMPARE(gate.entered(home.app), 2);
        QCOMPARE(gate.entered(other), 1);
        gate.letThrough(home.app);
        QTRY_VERIFY(rig->review().has_value());
    }

    // A review longer than the list: a scroll bar shows, Up and Down move
    // the focused row, which is always in sight, and Space turns its
    // checkbox on and off.
    void everyFocusedReviewRowIsInSight() {
        ExampleHome home;
        // Adds 16 items to the real result, so the list is longer than its view. They count as
        // found by name and so start unchecked, which the steps with Space rely on. `home` is
        // captured by reference and is declared before the rig that keeps this function.
        const auto longScan = [&home](const UninstallScanner& scanner, const std::string& url, std::stop_token stop) {
            UninstallReview review = scanner.scan(url, std::move(stop));
            for (int i = 0; i < 16; ++i) {
                ReviewItem extra;
                extra.url = home.home.library() + "/Caches/com.example.Example.part" + std::to_string(i);
                extra.kind = ReviewItem::Kind::caches;
                extra.match = ReviewItem::Match::name;
                review.items.push_back(extra);
            }
            return review;
        };
        WorkspaceRig rig(home, longScan);
        Scene scene(rig);
        QVERIFY(scene.openAndScan(home.app));
        const int count = static_cast<int>(rig->review()->items.size());
        auto* reviewList = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("reviewList")));
        QVERIFY(reviewList);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewScrollBar")));
        // Eight rows at least fit at the window's default size.
        QTRY_VERIFY(scene.visibleItems(QStringLiteral("reviewRow")).size() >= 8);
        // True when the current row lies wholly within the list, give or take half a pixel for
        // fractional positions.
        const auto rowIsInSight = [&] {
            auto* row = reviewList->property("currentItem").value<QQuickItem*>();
            if (!row) return false;
            const QRectF box = row->mapRectToItem(reviewList, QRectF(0, 0, row->width(), row->height()));
            return box.top() >= -0.5 && box.bottom() <= reviewList->height() + 0.5;
        };

        reviewList->forceActiveFocus();
        // Row 0 is current from the start, so the first Down leads to row 1. Each step is waited
        // for before the next key, and thus every row is checked and not only the last.
        for (int i = 1; i < count; ++i) {
            QTest::keyClick(scene.window(), Qt::Key_Down);
            QTRY_COMPARE(reviewList->property("currentIndex").toInt(), i);
            QTRY_VERIFY2(rowIsInSight(), qPrintable(QStringLiteral("row %1").arg(i)));
        }
        // After the walk the current row is the last item, one of those added above.
        const std::string last = rig->review()->items.back().url;
        QVERIFY(!rig->selection().contains(last));
        QTest::keyClick(scene.window(), Qt::Key_Space);
        QVERIFY(rig->selection().contains(last));
        QTest::keyClick(scene.window(), Qt::Key_Space);
        QVERIFY(!rig->selection().contains(last));
        for (int i = count - 2; i >= 0; --i) {
            QTest::keyClick(scene.window(), Qt::Key_Up);
            QTRY_VERIFY2(rowIsInSight(), qPrintable(QStringLiteral("row %1").arg(i)));
        }
        // Only row 0 is compared by its number; on the way up each row had merely to be in sight.
        QCOMPARE(reviewList->property("currentIndex").toInt(), 0);
    }

    // Screen readers hear the visible texts: the identifiers stay object
    // names. A row's checkbox is named by its file and kind; icon-only
    // buttons and progress indicators have names of their own.
    void controlsAreNamedForScreenReaders() {
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        Scene scene(rig);
        QVERIFY(scene.show());
        QCOMPARE(attached(scene.one(QStringLiteral("dropZone")), "Accessible.name"), QStringLiteral("Drop an App Here"));
        const QList<std::pair<const char*, const char*>> buttons{{"sidebarButton", "Hide Sidebar"},
                                                                {"chooseAppButton", "Choose App…"},
                                                                {"historyButton", "History"}};
        for (const auto& [name, spoken] : buttons)
            QCOMPARE(attached(scene.one(QString::fromLatin1(name)), "Accessible.name"), QString::fromUtf8(spoken));

        // The scan stops at the gate, so the progress indicator stays long enough to be asked for
        // its name.
        rig->scan(q(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("scanProgress")));
        QCOMPARE(attached(scene.one(QStringLiteral("scanProgress")), "Accessible.name"), QStringLiteral("Scanning Example…"));
        gate.letThrough(home.app);
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        QCOMPARE(attached(scene.one(QStringLiteral("fropButton")), "Accessible.name"), QStringLiteral("Frop"));
        QCOMPARE(attached(scene.one(QStringLiteral("closeReviewButton")), "Accessible.name"), QStringLiteral("Close Review"));
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("itemCheckBox")).size(),
                     static_cast<qsizetype>(rig->review()->items.size()));
        // The names of all boxes are gathered first and then searched, so the order of the rows
        // does not matter. Each consists of the file's name, a comma and the kind.
        QStringList spoken;
        for (auto* box : scene.visibleItems(QStringLiteral("itemCheckBox"))) spoken << attached(box, "Accessible.name");
        QVERIFY2(spoken.contains(QStringLiteral("Example.app, Application")), qPrintable(spoken.join(u'|')));
        QVERIFY2(spoken.contains(QStringLiteral("com.example.Example, Caches")), qPrintable(spoken.join(u'|')));
    }

    // The menus show the key equivalents.
    void menusShowTheirKeys() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        // The shortcut's label is a part inside the menu item, found by its name there; an item
        // without one gives an empty text and fails the comparison.
        const auto keysOf = [&scene](const char* item) {
            QObject* label = scene.one(QString::fromLatin1(item))->findChild<QObject*>(QStringLiteral("shortcutLabel"));
            return label ? label->property("text").toString() : QString();
        };
        // The expected text is produced by Qt for the same keys, so the comparison holds wherever
        // Qt writes the modifier keys in another way.
        const auto native = [](const char* keys) {
            return QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText);
        };
        QCOMPARE(keysOf("chooseAppMenuItem"), native("Ctrl+O"));
        QCOMPARE(keysOf("historyMenuItem"), native("Ctrl+Y"));
        QCOMPARE(keysOf("closeWindowMenuItem"), native("Ctrl+W"));
        QCOMPARE(keysOf("settingsMenuItem"), native("Ctrl+,"));
    }

    // The Help menu's About item opens a window that gives the version.
    void aboutShowsTheVersion() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        // A version made for this test. The window can show it only by reading the application's
        // own version, and it has to be set before the dialog opens.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        QVERIFY(scene.show());
        QObject* about = scene.one(QStringLiteral("aboutDialog"));
        QVERIFY(about);
        QVERIFY(scene.one(QStringLiteral("aboutMenuItem")));
        QVERIFY(!about->property("visible").toBool());
        // Emits the signal that choosing the menu item would, without opening the menu.
        QMetaObject::invokeMethod(scene.one(QStringLiteral("aboutMenuItem")), "triggered");
        QTRY_VERIFY(about->property("opened").toBool());
        QCOMPARE(scene.one(QStringLiteral("aboutVersion"))->property("text").toString(), QStringLiteral("Version 9.8.7"));
        QMetaObject::invokeMethod(about, "close");
        QTRY_VERIFY(!about->property("visible").toBool());
    }

    // Closing the main window while the History window is open ends
    // nothing: the workspace lives on, and Ctrl+O or the History window's
    // own menus bring the main window back with the same review and
    // selection.
    void theMainWindowComesBackWithItsReview() {
        ExampleHome home;
        WorkspaceRig rig(home);
        auto chooser = std::make_shared<QmlApplicationChooser>();
        rig->setApplicationChooser(chooser);
        Scene scene(rig, chooser.get());
        QVERIFY(scene.openAndScan(home.app));
        // Two changes by hand, one item added and one taken away, make the selection differ from
        // what a new scan would give. If it is unchanged at the end, the review was kept and not
        // made again.
        rig->setItemSelected(q(home.nameMatched), true);
        rig->setItemSelected(q(home.caches), false);
        const auto selection = rig->selection();
        const auto rows = static_cast<qsizetype>(rig->review()->items.size());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), rows);

        QTest::keyClick(scene.window(), Qt::Key_Y, Qt::ControlModifier);
        auto* history = qobject_cast<QQuickWindow*>(scene.one(QStringLiteral("historyWindow")));
        QVERIFY(history);
        QTRY_VERIFY(history->isVisible());
        // A window of its own: the program keeps running for it.
        QCOMPARE(history->transientParent(), nullptr);
        // Opening the History window may have taken the keyboard, and Ctrl+W has to reach the main
        // window.
        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window()));
        QTest::keyClick(scene.window(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!scene.window()->isVisible());
        QVERIFY(history->isVisible());

        // The History window's Window menu shows the main window again.
        QList<QObject*> items;
        // Searched from the History window, so the item used is one of its own and not the main
        // window's.
        collect(history, QStringLiteral("historyWindowMainWindowMenuItem"), items);
        QCOMPARE(items.size(), qsizetype{1});
        QMetaObject::invokeMethod(items.first(), "triggered");
        QTRY_VERIFY(scene.window()->isVisible());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), rows);
        QCOMPARE(rig->selection(), selection);

        // So does Ctrl+O from the History window, which then opens the panel.
        scene.window()->close();
        QTRY_VERIFY(!scene.window()->isVisible());
        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        // The key is sent to the History window, which therefore has to be the active one. The
        // shortcut has to do two things: bring the main window back and ask for the panel there.
        history->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(history));
        QTest::keyClick(history, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(scene.window()->isVisible());
        QCOMPARE(requested.size(), 1);
        QVERIFY(rig->isPickerOpen());
        // Closes the panel without a choice; the review and its selection have to survive that
        // too.
        QMetaObject::invokeMethod(scene.one(QStringLiteral("chooserPanel")), "reject");
        QTRY_VERIFY(!rig->isPickerOpen());
        QVERIFY(rig->review().has_value());
        QCOMPARE(rig->selection(), selection);
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), rows);
        history->close();
    }

    // The History and Settings windows, made when first opened, draw with
    // the application's palette set before they were made (the readable
    // palette the program sets at start, a dark desktop scheme), as the
    // main window does, and follow a change made while they are open.
    void windowsMadeLaterTakeTheApplicationsPalette_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("history") << QStringLiteral("historyWindow") << QKeySequence(QStringLiteral("Ctrl+Y"));
        QTest::newRow("settings") << QStringLiteral("settingsWindow") << QKeySequence(QStringLiteral("Ctrl+,"));
    }
    void windowsMadeLaterTakeTheApplicationsPalette() {
        QFETCH(QString, window);
        QFETCH(QKeySequence, keys);
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        // Kept for the guard below, since the palette is set for the whole process and later tests
        // would inherit it.
        const QPalette original = QGuiApplication::palette();
        const auto restore = qScopeGuard([&original] { QGuiApplication::setPalette(original); });
        const auto windowColour = [](QObject* object) {
            return QQmlProperty::read(object, QStringLiteral("palette.window")).value<QColor>();
        };

        QPalette dark = readablePalette(darkDesktopPalette());
        QGuiApplication::setPalette(dark);
        // The main window is given time to take up the palette before the other window is made, so
        // the comparison after that concerns the new window only.
        QTRY_COMPARE(windowColour(scene.window()), dark.color(QPalette::Window));
        QTest::keySequence(scene.window(), keys);
        auto* made = qobject_cast<QQuickWindow*>(scene.one(window));
        QVERIFY(made);
        QTRY_VERIFY(made->isVisible());
        // Compared without waiting: a window made after the change has to have the right colours
        // from the start. The change further down reaches an open window through events and is
        // waited for.
        QCOMPARE(windowColour(made), dark.color(QPalette::Window));

        const QPalette light(QColor(0xef, 0xef, 0xef));
        QGuiApplication::setPalette(light);
        QTRY_COMPARE(windowColour(made), light.color(QPalette::Window));
        made->close();
    }

    // Each window closes itself from the keyboard: Ctrl+W closes the window
    // that has focus, and Escape the Settings window too.
    void windowsCloseFromTheKeyboard_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("main, Ctrl+W") << QStringLiteral("mainWindow") << QKeySequence(QStringLiteral("Ctrl+W"));
        QTest::newRow("history, Ctrl+W") << QStringLiteral("historyWindow") << QKeySequence(QStringLiteral("Ctrl+W"));
        QTest::newRow("settings, Ctrl+W") << QStringLiteral("settingsWindow") << QKeySequence(QStringLiteral("Ctrl+W"));
        QTest::newRow("settings, Escape") << QStringLiteral("settingsWindow") << QKeySequence(Qt::Key_Escape);
    }
    void windowsCloseFromTheKeyboard() {
        QFETCH(QString, window);
        QFETCH(QKeySequence, keys);
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(rig);
        QVERIFY(scene.show());
        // All three windows are open in every row of the table, whichever of them is to close.
        // Only then can the test see that the key left the other two alone.
        QTest::keyClick(scene.window(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(scene.window(), Qt::Key_Comma, Qt::ControlModifier);
        auto* history = qobject_cast<QQuickWindow*>(scene.one(QStringLiteral("historyWindow")));
        auto* settings = qobject_cast<QQuickWindow*>(scene.one(QStringLiteral("settingsWindow")));
        QTRY_VERIFY(history->isVisible() && settings->isVisible());
        const QList<QQuickWindow*> windows{scene.window(), history, settings};
        QQuickWindow* target = window == QLatin1String("mainWindow") ? scene.window()
                               : window == QLatin1String("historyWindow") ? history
                                                                          : settings;
        target->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(target));
        // The keys go to the window that was made active just before; which window closes depends
        // on where they arrive.
        QTest::keySequence(target, keys);
        QTRY_VERIFY(!target->isVisible());
        for (auto* other : windows)
            if (other != target) QVERIFY2(other->isVisible(), qPrintable(other->objectName()));
        history->close();
        settings->close();
    }

    // The chooser answers exactly once: with the folder, with nothing when
    // cancelled, and with nothing when it goes away unanswered.
    void chooserAnswersOnce() {
        // Declared outside the block below, so it is still there when the chooser goes and gives
        // its last answer.
        std::vector<std::optional<std::string>> answers;
        auto done = [&answers](std::optional<std::string> chosen) { answers.push_back(std::move(chosen)); };
        {
            QmlApplicationChooser chooser;
            QSignalSpy requested(&chooser, &QmlApplicationChooser::chooseRequested);
            chooser.choose(ChooserSettings{}, done);
            QCOMPARE(requested.size(), 1);
            // The first answer settles the request; the second call finds none open and adds
            // nothing. An empty URL then answers the next request with nothing, and the third is
            // left open until the block ends. Four endings for three requests make three answers.
            chooser.finish(QUrl::fromLocalFile(QStringLiteral("/Applications/Example.app")));
            chooser.finish(QUrl::fromLocalFile(QStringLiteral("/Applications/Other.app")));
            chooser.choose(ChooserSettings{}, done);
            chooser.finish(QUrl());
            chooser.choose(ChooserSettings{}, done);
        }
        const std::vector<std::optional<std::string>> expected{"/Applications/Example.app", std::nullopt,
                                                               std::nullopt};
        QCOMPARE(answers, expected);
    }

    // Runs last: it turns the stored preference off and back on.
    void soundSettingAndPreview() {
        ExampleHome home;
        // A plain function and no gate, as nothing here has to be checked while the items are
        // moving.
        WorkspaceRig rig(home, {}, [](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            result.moved = items;
            return result;
        });
        Scene scene(rig);
        QVERIFY(scene.show());
        QTest::keyClick(scene.window(), Qt::Key_Comma, Qt::ControlModifier);
        auto* settings = qobject_cast<QQuickWindow*>(scene.one(QStringLiteral("settingsWindow")));
        QVERIFY(settings);
        QTRY_VERIFY(settings->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(settings));

        // Searched in the Settings window's own content, which is a window apart from the main
        // one.
        QList<QObject*> toggles, previews;
        collect(settings->contentItem(), QStringLiteral("playFropSoundToggle"), toggles);
        collect(settings->contentItem(), QStringLiteral("previewSoundButton"), previews);
        auto* toggle = qobject_cast<QQuickItem*>(toggles.value(0));
        QVERIFY(toggle);
        QCOMPARE(toggle->property("text").toString(), QStringLiteral("Play a sound when fropping"));
        // The test counts on the preference being on when it starts, which is why the last lines
        // switch it back.
        QVERIFY(toggle->property("checked").toBool());
        // toggle() changes the switch but does not emit toggled, which Qt Quick Controls keeps for
        // a user's own action. The signal is therefore emitted by hand, so that what hangs on it
        // runs and the preference is stored.
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        QVERIFY(!scene.one(QStringLiteral("workspaceView"))->property("playFropSound").toBool());

        // The preview plays whatever the preference says.
        QMetaObject::invokeMethod(previews.value(0), "clicked");
        QCOMPARE(rig.sound.plays(), 1);

        // A frop with the preference off is silent.
        QVERIFY(rig.scanToReview(home.app));
        // The Settings window is still open and may have the keyboard; the main window is made
        // active again before it is clicked.
        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window()));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        rig.settle();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("completedView")));
        // Still the one sound of the preview: the frop has finished, as the completed view shows,
        // and has added none.
        QCOMPARE(rig.sound.plays(), 1);

        // The same pair of calls turns the preference on again, and the last check confirms it, so
        // the stored value is left as it was found.
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        QVERIFY(scene.one(QStringLiteral("workspaceView"))->property("playFropSound").toBool());
    }
};

}  // namespace skarbo::testing

// Makes the application object and runs the slots. The include below is needed because a class
// with Q_OBJECT is defined in this source file: the code moc generates for it has to be compiled
// here, after the class.
QTEST_MAIN(skarbo::testing::MainWindowTest)
#include "main_window_test.moc"
