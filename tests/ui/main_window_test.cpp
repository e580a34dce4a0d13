// The main window driven as a user would: the real QML module loaded over a
// workspace whose listing, scans and frops stay inside a temporary home.
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>

#include "engine/records.h"
#include "file_icon.h"
#include "qml_application_chooser.h"
#include "ui/icon_fixture.h"
#include "workspace/workspace_fixture.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)

namespace skarbo::testing {
namespace {

// Every object of the scene with the name, depth first, visual children
// included (delegates are not the QObject children of their view).
void collect(QObject* object, const QString& name, QList<QObject*>& found) {
    if (!object) return;
    if (object->objectName() == name && !found.contains(object)) found.append(object);
    for (auto* child : object->children()) collect(child, name, found);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (auto* child : item->childItems())
            if (child->parent() != object) collect(child, name, found);
}

// A listing that counts its calls and returns fixed applications; when
// held, each call waits until the test releases it.
struct FixedApps {
    struct Hold {
        std::mutex mutex;
        std::condition_variable released;
        bool held = false;
    };
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::vector<InstalledApp> apps;
    std::shared_ptr<Hold> hold = std::make_shared<Hold>();

    ListFunction function() const {
        return [calls = calls, apps = apps, hold = hold](const UninstallScanner&) {
            ++*calls;
            std::unique_lock lock(hold->mutex);
            hold->released.wait(lock, [&] { return !hold->held; });
            return apps;
        };
    }
    void setHeld(bool held) const {
        std::lock_guard lock(hold->mutex);
        hold->held = held;
        hold->released.notify_all();
    }
};

// An application bundle made in the home, as the catalogue would list it.
InstalledApp app(const ExampleHome& home, const std::string& name, std::optional<std::string> identifier) {
    InstalledApp value;
    // The home holds Example.app already.
    value.url = name == "Example" ? home.app : home.makeApp(name, identifier.value_or("org.sample.unnamed"));
    value.name = name;
    value.bundleIdentifier = std::move(identifier);
    value.stamp = FileStamp::capture(value.url).value_or(FileStamp{});
    return value;
}

// The main window over a workspace.
class Scene {
public:
    explicit Scene(Workspace& workspace, QObject* chooser = nullptr) {
        engine_.setInitialProperties({{QStringLiteral("workspace"), QVariant::fromValue<QObject*>(&workspace)},
                                      {QStringLiteral("chooser"), QVariant::fromValue(chooser)}});
        engine_.load(QUrl(QStringLiteral("qrc:/Skarbo/Main.qml")));
        if (!engine_.rootObjects().isEmpty()) window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
    }

    QQuickWindow* window() const { return window_; }

    bool show() {
        if (!window_) return false;
        window_->show();
        window_->requestActivate();
        return QTest::qWaitForWindowExposed(window_) && QTest::qWaitForWindowActive(window_);
    }

    QList<QObject*> all(const QString& name) const {
        QList<QObject*> found;
        collect(window_, name, found);
        if (window_) collect(window_->contentItem(), name, found);
        return found;
    }
    QObject* one(const QString& name) const {
        const auto found = all(name);
        return found.size() == 1 ? found.first() : nullptr;
    }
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
    bool isVisible(const QString& name) const {
        auto* item = qobject_cast<QQuickItem*>(one(name));
        return item && item->isVisible();
    }

    bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        if (!item || !item->isVisible()) return false;
        // Lists and layouts place their items on the next polish.
        if (!QQuickTest::qWaitForPolish(window_)) return false;
        const auto centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window_, button, Qt::NoModifier, centre);
        return true;
    }
    bool click(const QString& name) const { return click(qobject_cast<QQuickItem*>(one(name))); }

    // A drag of the URLs entering the window's centre and, when `drop`,
    // dropped there. Returns whether the window accepted the last event.
    bool drag(const QList<QUrl>& urls, bool drop) {
        const QPoint centre(window_->width() / 2, window_->height() / 2);
        mime_.setUrls(urls);
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &enter);
        if (!drop) return enter.isAccepted();
        QDragMoveEvent move(centre, Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &move);
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &dropped);
        return dropped.isAccepted();
    }
    void leave() {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(window_, &left);
    }

private:
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    QMimeData mime_;
};

QUrl fileUrl(const std::string& path) { return QUrl::fromLocalFile(q(path)); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Skarbo"));
        QCoreApplication::setApplicationName(QStringLiteral("Skarbo"));
    }
    // Whatever the QML engine reports, from a binding loop to a type error,
    // names the file it comes from.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(R"(qrc:/|\.qml\b|\bQML\b)"))); }

    void launchesWithTheSidebarHiddenAndNothingListed() {
        ExampleHome home;
        FixedApps list{.apps = {app(home, "Example", "com.example.Example")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());

        QCOMPARE(scene.window()->title(), QStringLiteral("Skarbo"));
        QCOMPARE(scene.window()->size(), QSize(580, 430));
        QVERIFY(!scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(!scene.isVisible(QStringLiteral("refreshButton")));
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
        QVERIFY(!scene.isVisible(QStringLiteral("noticeBanner")));
        rig.settle();
        QCOMPARE(list.calls->load(), 0);
    }

    // Each showing of the sidebar reads the list once; hiding does not.
    void showingTheSidebarLoadsTheList() {
        ExampleHome home;
        FixedApps list{.apps = {app(home, "Example", "com.example.Example"), app(home, "Other", std::nullopt)}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(scene.isVisible(QStringLiteral("refreshButton")));
        rig.settle();
        QCOMPARE(list.calls->load(), 1);
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), 2);

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(!scene.isVisible(QStringLiteral("sidebar")));
        QVERIFY(!scene.isVisible(QStringLiteral("refreshButton")));
        rig.settle();
        QCOMPARE(list.calls->load(), 1);

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();
        QCOMPARE(list.calls->load(), 2);
    }

    // The progress indicator shows only while the list is empty and loading:
    // a reload keeps the rows it had.
    void loadingShowsProgressOnlyOverAnEmptyList() {
        ExampleHome home;
        FixedApps list{.apps = {app(home, "Example", "com.example.Example")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        // A failing check must not leave the listing waiting: the workspace
        // waits for it when it goes.
        const auto release = qScopeGuard([&list] { list.setHeld(false); });
        Scene scene(*rig);
        QVERIFY(scene.show());

        list.setHeld(true);
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(rig->isLoadingApps());
        QVERIFY(scene.isVisible(QStringLiteral("appListBusy")));
        QVERIFY(!scene.isVisible(QStringLiteral("appListMessage")));
        QVERIFY(!scene.one(QStringLiteral("refreshButton"))->property("enabled").toBool());
        list.setHeld(false);
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});
        QVERIFY(!scene.isVisible(QStringLiteral("appListBusy")));

        list.setHeld(true);
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        QVERIFY(rig->isLoadingApps());
        QVERIFY(!scene.isVisible(QStringLiteral("appListBusy")));
        QCOMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), qsizetype{1});
        list.setHeld(false);
        rig.settle();
        QCOMPARE(list.calls->load(), 2);
    }

    void searchFiltersTheList_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QStringList all{"Café Tool", "Example", "Other"};
        QTest::newRow("empty") << "" << all << "";
        QTest::newRow("only spaces") << "   " << all << "";
        QTest::newRow("lower case with spaces") << "  xamp " << QStringList{"Example"} << "";
        QTest::newRow("case and accent") << "CAFE" << QStringList{"Café Tool"} << "";
        QTest::newRow("identifier only") << "org.sample" << QStringList{"Other"} << "";
        QTest::newRow("nothing") << "zzz" << QStringList{} << "No matching applications";
    }
    void searchFiltersTheList() {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        ExampleHome home;
        FixedApps list{.apps = {app(home, "Café Tool", "net.tools.cafe"), app(home, "Example", "com.example.Example"),
                                app(home, "Other", "org.sample.other")}};
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();

        auto* field = qobject_cast<QQuickItem*>(scene.one(QStringLiteral("searchField")));
        QVERIFY(scene.click(field));
        for (const QChar c : query) QTest::keyClick(scene.window(), c.toLatin1());
        QCOMPARE(field->property("text").toString(), query);

        QStringList shown;
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), rows.size());
        for (auto* row : scene.visibleItems(QStringLiteral("appRow"))) shown << row->property("text").toString();
        shown.sort();
        QCOMPARE(shown, rows);
        QCOMPARE(scene.isVisible(QStringLiteral("appListMessage")), !message.isEmpty());
        if (!message.isEmpty()) QCOMPARE(scene.text(QStringLiteral("appListMessage")), message);
    }

    void anEmptyListSaysSo() {
        ExampleHome home;
        FixedApps list;
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("appListMessage")));
        QCOMPARE(scene.text(QStringLiteral("appListMessage")), QStringLiteral("No applications found"));
    }

    void selectingARowScansItOnce() {
        ExampleHome home;
        ScanGate gate;
        FixedApps list{.apps = {app(home, "Example", "com.example.Example")}};
        WorkspaceRig rig(home, gate.function(), {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRow")).size(), 1);

        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("appRow")).first()));
        QCOMPARE(rig->qmlScanningUrl(), q(home.app));
        QTRY_COMPARE(gate.entered(home.app), 1);
        // The application under scan is selected again: nothing new starts.
        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("appRow")).first()));
        QCOMPARE(scene.text(QStringLiteral("scanningText")), QStringLiteral("Scanning Example…"));
        gate.letThrough(home.app);
        QTRY_VERIFY(rig->review().has_value());
        rig.settle();
        QCOMPARE(gate.urls().size(), std::size_t{1});
    }

    void dropOfOneApplicationScansIt() {
        ExampleHome home;
        ScanGate gate;
        WorkspaceRig rig(home, gate.function());
        Scene scene(*rig);
        QVERIFY(scene.show());

        QVERIFY(scene.drag({fileUrl(home.app)}, false));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Release to Scan"));
        QVERIFY(scene.isVisible(QStringLiteral("dropHighlight")));
        scene.leave();
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
        QVERIFY(scene.drag({fileUrl(home.app)}, true));
        QVERIFY(!scene.isVisible(QStringLiteral("dropHighlight")));

        QVERIFY(scene.isVisible(QStringLiteral("scanningView")));
        QCOMPARE(scene.text(QStringLiteral("scanningText")), QStringLiteral("Scanning Example…"));
        QTRY_COMPARE(gate.entered(home.app), 1);

        // Cancel hands the scan back; the pane waits for a drop again.
        QVERIFY(scene.click(QStringLiteral("cancelScanButton")));
        QCOMPARE(rig->qmlScanningUrl(), QString());
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
        QCOMPARE(scene.text(QStringLiteral("dropTitle")), QStringLiteral("Drop an App Here"));
    }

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
        Scene scene(*rig);
        QVERIFY(scene.show());
        const auto other = home.makeApp("Other", "com.example.Other");

        QList<QUrl> urls;
        if (web) urls << QUrl(QStringLiteral("https://example.com/Example.app"));
        else if (count >= 1) urls << fileUrl(home.app);
        if (count >= 2) urls << fileUrl(other);
        if (urls.isEmpty()) urls << QUrl();
        QVERIFY(!scene.drag(urls, true));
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
        Scene scene(*rig);
        QVERIFY(scene.show());
        const auto notApp = home.home / "notes.txt";
        writeFile(notApp, "text");

        QVERIFY(scene.drag({fileUrl(notApp)}, true));
        QTRY_VERIFY(rig->notice().has_value());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("noticeBanner")));
        QCOMPARE(scene.text(QStringLiteral("noticeText")), q(*rig->notice()));
        QVERIFY(scene.isVisible(QStringLiteral("dropZone")));
    }

    // A review as it arrives: every row with its texts, the items found
    // through the identifier selected, the footer totalling them.
    // Each sidebar row and the review header show the application's own
    // icon; an application without one still gets an image.
    void rowsAndReviewHeaderShowTheAppsIcon() {
        ExampleHome home;
        FixedApps list{.apps = {app(home, "Example", "com.example.Example"), app(home, "Other", "org.sample.other")}};
        // Other.app gets an icon of its own.
        PlistDict info = appInfo("Other", "org.sample.other");
        info.emplace_back("CFBundleIconFile", "AppIcon");
        const std::string other = makeBundle(home.home / "Applications", "Other.app", info);
        makeFolders(other + "/Contents/Resources");
        writeFile(other + "/Contents/Resources/AppIcon.icns", icnsBytes(pngBytes(128, Qt::red)).toStdString());
        WorkspaceRig rig(home, {}, {}, list.function());
        Scene scene(*rig);
        QVERIFY(scene.show());

        QVERIFY(scene.click(QStringLiteral("sidebarButton")));
        rig.settle();
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("appRowIcon")).size(), 2);
        QMap<QString, QString> origins;
        for (auto* icon : scene.visibleItems(QStringLiteral("appRowIcon"))) {
            QTRY_VERIFY(icon->property("ready").toBool());
            QCOMPARE(icon->property("size").toReal(), 18.0);
            origins[icon->property("url").toString()] = icon->property("origin").toString();
        }
        QCOMPARE(origins.value(QString::fromStdString(other)), QStringLiteral("bundle"));
        QVERIFY(origins.contains(QString::fromStdString(home.app)));
        QVERIFY(origins.value(QString::fromStdString(home.app)) != QStringLiteral("bundle"));

        QVERIFY(rig.scanToReview(other));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewIcon")));
        auto* header = qobject_cast<FileIcon*>(scene.visibleItems(QStringLiteral("reviewIcon")).value(0));
        QVERIFY(header);
        QCOMPARE(header->size(), 36.0);
        QCOMPARE(header->url(), QString::fromStdString(other));
        QTRY_COMPARE(header->originName(), QStringLiteral("bundle"));
        const QImage shown = header->image();
        QVERIFY(shown.width() <= 36 * 4);  // scaled down from 128 unless the screen is very dense
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    }

    void reviewShowsItsRowsAndFooter() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));

        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));
        QCOMPARE(scene.text(QStringLiteral("reviewTitle")), QStringLiteral("Example"));
        QVERIFY(scene.text(QStringLiteral("reviewDetails")).startsWith(QStringLiteral("com.example.Example")));
        // The list makes its rows on a later frame: wait for them, not for luck.
        const auto expectedRows = static_cast<qsizetype>(rig->review()->items.size());
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), expectedRows);
        const auto rows = scene.visibleItems(QStringLiteral("reviewRow"));

        for (auto* row : rows) {
            const auto url = row->property("url").toString();
            const auto item = itemAt(*rig, url.toStdString());
            QVERIFY(item);
            QList<QObject*> path, note, kind, box;
            collect(row, QStringLiteral("itemPath"), path);
            collect(row, QStringLiteral("itemMatchNote"), note);
            collect(row, QStringLiteral("itemKind"), kind);
            collect(row, QStringLiteral("itemCheckBox"), box);
            QVERIFY(url.startsWith(q(home.home.path())));
            QCOMPARE(path.first()->property("text").toString(), QStringLiteral("~") + url.mid(q(home.home.path()).size()));
            QCOMPARE(kind.first()->property("text").toString(), q(std::string(storedString(item->kind))));
            const bool byName = item->match == ReviewItem::Match::name;
            QCOMPARE(note.first()->property("visible").toBool(), byName);
            if (byName) QCOMPARE(note.first()->property("text").toString(), QStringLiteral("Name match"));
            QCOMPARE(box.first()->property("checked").toBool(), !byName);
        }

        const auto selected = rig->selectedItems();
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")),
                 QString::number(selected.size()) + QStringLiteral(" selected, ") +
                     q(ReviewItem::sizeLabel(selected)));
        QVERIFY(scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
    }

    void selectAllTurnsEveryCheckboxOnAndOff() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));
        const auto count = rig->review()->items.size();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("selectAllButton")));
        QTRY_COMPARE(scene.visibleItems(QStringLiteral("itemCheckBox")).size(), static_cast<qsizetype>(count));

        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Select All"));
        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        QCOMPARE(rig->selection().size(), count);
        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Deselect All"));
        for (auto* box : scene.visibleItems(QStringLiteral("itemCheckBox"))) QVERIFY(box->property("checked").toBool());

        QVERIFY(scene.click(QStringLiteral("selectAllButton")));
        QVERIFY(rig->selection().empty());
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")), QStringLiteral("No files selected"));
        QVERIFY(!scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
        for (auto* box : scene.visibleItems(QStringLiteral("itemCheckBox"))) QVERIFY(!box->property("checked").toBool());

        // One checkbox on: the button offers to select all again.
        QVERIFY(scene.click(scene.visibleItems(QStringLiteral("itemCheckBox")).first()));
        QCOMPARE(rig->selection().size(), std::size_t{1});
        QCOMPARE(scene.text(QStringLiteral("selectionStatus")).left(12), QStringLiteral("1 selected, "));
        QVERIFY(scene.visibleItems(QStringLiteral("itemCheckBox")).first()->property("checked").toBool());
        QCOMPARE(scene.text(QStringLiteral("selectAllButton")), QStringLiteral("Select All"));
    }

    // A row's label flips its checkbox; its menu copies the full path.
    void rowLabelAndCopyPath() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));

        QQuickItem* row = nullptr;
        const auto findRow = [&] {
            for (auto* candidate : scene.visibleItems(QStringLiteral("reviewRow")))
                if (candidate->property("url").toString() == q(home.nameMatched)) row = candidate;
            return row != nullptr;
        };
        QTRY_VERIFY(findRow());
        QList<QObject*> name;
        collect(row, QStringLiteral("itemName"), name);
        QVERIFY(!rig->selection().contains(home.nameMatched));
        QVERIFY(scene.click(qobject_cast<QQuickItem*>(name.value(0))));
        QVERIFY(rig->selection().contains(home.nameMatched));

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
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("reviewPane")));

        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QVERIFY(!rig->review());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("dropZone")));
    }

    void fropButtonFropsWithTheSoundPreference() {
        ExampleHome home;
        MoverGate gate([](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            result.moved = items;
            return result;
        });
        WorkspaceRig rig(home, {}, gate.function());
        auto chooser = std::make_shared<QmlApplicationChooser>();
        rig->setApplicationChooser(chooser);
        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        Scene scene(*rig, chooser.get());
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        const auto selected = rig->selectedItems().size();

        QVERIFY(scene.click(QStringLiteral("fropButton")));
        QVERIFY(gate.waitUntilEntered());
        QTRY_VERIFY(rig->isFropping());
        QVERIFY(!scene.one(QStringLiteral("fropButton"))->property("enabled").toBool());
        QVERIFY(!scene.one(QStringLiteral("selectAllButton"))->property("enabled").toBool());
        QVERIFY(!scene.one(QStringLiteral("chooseAppButton"))->property("enabled").toBool());
        QVERIFY(scene.one(QStringLiteral("historyButton"))->property("enabled").toBool());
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
        auto* shot = scene.one(QStringLiteral("phaserShot"));
        QVERIFY(shot);
        QVERIFY(shot->property("firing").toBool());
        QTRY_VERIFY(!shot->property("firing").toBool());
        QCOMPARE(shot->property("frame").toMap().value(QStringLiteral("opacity")).toDouble(), 0.0);
    }

    void historyOpensOnceAndComesToTheFront() {
        ExampleHome home;
        WorkspaceRig rig(home);
        Scene scene(*rig);
        QVERIFY(scene.show());
        auto* history = qobject_cast<QWindow*>(scene.one(QStringLiteral("historyWindow")));
        QVERIFY(history);
        QVERIFY(!history->isVisible());

        QTest::keyClick(scene.window(), Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY(history->isVisible());
        QCOMPARE(history->title(), QStringLiteral("Frop History"));
        QCOMPARE(history->size(), QSize(800, 510));

        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window()));
        QVERIFY(scene.click(QStringLiteral("historyButton")));
        QTRY_VERIFY(history->isActive());
        QCOMPARE(scene.all(QStringLiteral("historyWindow")).size(), 1);

        // Items put back from the History window may bring an application
        // back: the application list is read again.
        rig.settle();
        QTRY_VERIFY(!rig->isLoadingApps());
        QVERIFY(QMetaObject::invokeMethod(history, "itemsPutBack"));
        QVERIFY(rig->isLoadingApps());
        rig.settle();
    }
    void aFailedItemShowsItsReasonInRed() {
        ExampleHome home;
        WorkspaceRig rig(home, {}, [&home](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            for (const auto& item : items) {
                if (item.url == home.caches)
                    result.failures.push_back({item, "The item is in use."});
                else
                    result.moved.push_back(item);
            }
            return result;
        });
        Scene scene(*rig);
        QVERIFY(scene.show());
        QVERIFY(rig.scanToReview(home.app));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        rig.settle();

        QTRY_COMPARE(scene.visibleItems(QStringLiteral("reviewRow")).size(), qsizetype{2});
        for (auto* row : scene.visibleItems(QStringLiteral("reviewRow"))) {
            QList<QObject*> failure, box;
            collect(row, QStringLiteral("itemFailure"), failure);
            collect(row, QStringLiteral("itemCheckBox"), box);
            const bool failed = row->property("url").toString() == q(home.caches);
            QCOMPARE(failure.first()->property("visible").toBool(), failed);
            if (failed) {
                QCOMPARE(failure.first()->property("text").toString(), QStringLiteral("The item is in use."));
                QCOMPARE(failure.first()->property("color").value<QColor>(), QColor(Qt::red));
                QVERIFY(box.first()->property("enabled").toBool());
            }
        }
        QVERIFY(scene.isVisible(QStringLiteral("noticeBanner")));
        QVERIFY(!scene.text(QStringLiteral("noticeText")).isEmpty());
    }

    void chooseAppOpensTheFolderDialog() {
        ExampleHome home;
        WorkspaceRig rig(home);
        auto chooser = std::make_shared<QmlApplicationChooser>();
        rig->setApplicationChooser(chooser);
        Scene scene(*rig, chooser.get());
        QVERIFY(scene.show());
        auto* dialog = scene.one(QStringLiteral("chooserDialog"));
        QVERIFY(dialog);

        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        QTest::keyClick(scene.window(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(requested.size(), 1);
        // The dialog starts there when the folder exists.
        QCOMPARE(requested.first().at(2).toUrl(), QUrl::fromLocalFile(QStringLiteral("/Applications")));
        QVERIFY(rig->isPickerOpen());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Choose an application"));
        QCOMPARE(dialog->property("acceptLabel").toString(), QStringLiteral("Scan"));

        // The dialog's answer reaches the workspace as a scan.
        QMetaObject::invokeMethod(chooser.get(), "finish", Q_ARG(QUrl, fileUrl(home.app)));
        QVERIFY(!rig->isPickerOpen());
        QCOMPARE(rig->qmlScanningUrl(), q(home.app));
        QMetaObject::invokeMethod(dialog, "close");
    }

    // The menus show the key equivalents, and Ctrl+O reaches the main window
    // from the History window after the main window was closed.
    void commandsWorkFromAnyWindow() {
        ExampleHome home;
        WorkspaceRig rig(home);
        auto chooser = std::make_shared<QmlApplicationChooser>();
        rig->setApplicationChooser(chooser);
        Scene scene(*rig, chooser.get());
        QVERIFY(scene.show());
        const auto keysOf = [&scene](const char* item) {
            QObject* label = scene.one(QString::fromLatin1(item))->findChild<QObject*>(QStringLiteral("shortcutLabel"));
            return label ? label->property("text").toString() : QString();
        };
        QCOMPARE(keysOf("chooseAppMenuItem"), QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText));
        QCOMPARE(keysOf("historyMenuItem"), QKeySequence(QStringLiteral("Ctrl+Y")).toString(QKeySequence::NativeText));

        auto* history = qobject_cast<QWindow*>(scene.one(QStringLiteral("historyWindow")));
        QTest::keyClick(scene.window(), Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY(history->isVisible());
        scene.window()->close();
        QTRY_VERIFY(!scene.window()->isVisible());

        QSignalSpy requested(chooser.get(), &QmlApplicationChooser::chooseRequested);
        history->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(history));
        QTest::keyClick(history, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(scene.window()->isVisible());
        QCOMPARE(requested.size(), 1);
        QVERIFY(rig->isPickerOpen());
        QMetaObject::invokeMethod(chooser.get(), "finish", Q_ARG(QUrl, QUrl()));
        QMetaObject::invokeMethod(scene.one(QStringLiteral("chooserDialog")), "close");
        history->close();
    }

    // The chooser answers exactly once: with the folder, with nothing when
    // cancelled, and with nothing when it goes away unanswered.
    void chooserAnswersOnce() {
        std::vector<std::optional<std::string>> answers;
        auto done = [&answers](std::optional<std::string> chosen) { answers.push_back(std::move(chosen)); };
        {
            QmlApplicationChooser chooser;
            QSignalSpy requested(&chooser, &QmlApplicationChooser::chooseRequested);
            chooser.choose(ChooserSettings{}, done);
            QCOMPARE(requested.size(), 1);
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
        WorkspaceRig rig(home, {}, [](const std::vector<ReviewItem>& items, const InstalledApp&) {
            TrashResult result;
            result.moved = items;
            return result;
        });
        Scene scene(*rig);
        QVERIFY(scene.show());
        auto* settings = qobject_cast<QQuickWindow*>(scene.one(QStringLiteral("settingsWindow")));
        QVERIFY(settings);
        QTest::keyClick(scene.window(), Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(settings->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(settings));

        QList<QObject*> toggles, previews;
        collect(settings->contentItem(), QStringLiteral("playFropSoundToggle"), toggles);
        collect(settings->contentItem(), QStringLiteral("previewSoundButton"), previews);
        auto* toggle = qobject_cast<QQuickItem*>(toggles.value(0));
        QVERIFY(toggle);
        QCOMPARE(toggle->property("text").toString(), QStringLiteral("Play a sound when fropping"));
        QVERIFY(toggle->property("checked").toBool());
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        QVERIFY(!scene.one(QStringLiteral("workspaceView"))->property("playFropSound").toBool());

        // The preview plays whatever the preference says.
        QMetaObject::invokeMethod(previews.value(0), "clicked");
        QCOMPARE(rig.sound.plays(), 1);

        // A frop with the preference off is silent.
        QVERIFY(rig.scanToReview(home.app));
        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window()));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("fropButton")));
        QVERIFY(scene.click(QStringLiteral("fropButton")));
        rig.settle();
        QTRY_VERIFY(scene.isVisible(QStringLiteral("completedView")));
        QCOMPARE(rig.sound.plays(), 1);

        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        QVERIFY(scene.one(QStringLiteral("workspaceView"))->property("playFropSound").toBool());
    }
};

}  // namespace skarbo::testing

QTEST_MAIN(skarbo::testing::MainWindowTest)
#include "main_window_test.moc"
