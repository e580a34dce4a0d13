// The History window driven as a user would: the real QML window over a
// history folder in a temporary home, written with the store itself.
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/records.h"
#include "support/example_home.h"
#include "support/fixtures.h"
#include "ui/pictures/image_providers.h"
#include "support/history_fixtures.h"
#include "host/desktop/file_manager.h"
#include "host/trash/trash_move.h"
#include "frop/frop_history.h"
#include "ui/history/frop_history_model.h"
#include "ui/qml_warnings.h"
#include "ui/scene_search.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)

namespace skarbo::testing {
namespace {

using Item = FropHistoryEntry::Item;
using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;
using Outcome = Item::Outcome;

QString q(const std::string& text) { return QString::fromStdString(text); }

Item item(std::string path, Kind kind, Outcome outcome, Match match = Match::bundle) {
    return skarbo::testing::historyItem(std::move(path), kind, outcome, match);
}

// An entry `minutesAgo` before now.
FropHistoryEntry entry(std::string appName, double minutesAgo, std::vector<Item> items,
                       std::optional<std::string> bundleIdentifier = std::nullopt) {
    return skarbo::testing::historyEntry(std::move(appName), minutesAgo * 60, std::move(items), std::move(bundleIdentifier));
}

// A door that history loads wait at until the test opens it. Only the
// loads wait: the rest of the thread pool (which the scene graph also uses)
// stays free.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::atomic<int> waiting{0};

    void pass() {
        ++waiting;
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

// The store's own load of the folder, after waiting at the gate.
FropHistoryModel::Loader heldLoad(const std::shared_ptr<Gate>& gate) {
    return [gate](const std::string& folder) {
        gate->pass();
        return (folder.empty() ? FropHistory() : FropHistory(folder)).load();
    };
}

// The History window, made as the main window makes it, over the example
// home: the view reads the user's history folder there.
class HistoryScene {
public:
    HistoryScene() {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        installImageProviders(engine_);
        QQmlComponent component(&engine_);
        component.setData("import Skarbo\nHistoryWindow {}", QUrl(QStringLiteral("qrc:/test/History.qml")));
        if (!component.isReady()) qWarning("%s", qPrintable(component.errorString()));
        const QVariantMap properties{{QStringLiteral("history"), QVariant::fromValue<QObject*>(&model_)}};
        window_.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
    }
    // The view alone in a plain window of the History window's size, its
    // model given `loader` before the first load starts.
    explicit HistoryScene(FropHistoryModel::Loader loader) {
        model_.setLoader(std::move(loader));
        engine_.addImportPath(QStringLiteral("qrc:/"));
        installImageProviders(engine_);
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(800, 510);
        QQmlComponent component(&engine_);
        component.setData("import Skarbo.History\nFropHistoryView { width: 800; height: 510 }",
                          QUrl(QStringLiteral("qrc:/test/View.qml")));
        if (!component.isReady()) qWarning("%s", qPrintable(component.errorString()));
        view_.reset(component.beginCreate(engine_.rootContext()));
        if (!view_) return;
        component.setInitialProperties(view_.get(),
                                       {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model_)}});
        qobject_cast<QQuickItem*>(view_.get())->setParentItem(window_->contentItem());
        component.completeCreate();
    }
    ~HistoryScene() {
        view_.reset();
        window_.reset();
        // A load still under way must not outlive its folder.
        QThreadPool::globalInstance()->waitForDone();
    }

    std::string folder() const { return FropHistory::defaultDirectory(); }
    void save(const FropHistoryEntry& value) const { FropHistory(folder()).save(value); }
    const ExampleHome& home() const { return home_; }

    QQuickWindow* window() const { return window_.get(); }

    // Shows the window; its view is made once it is shown.
    bool open() const {
        if (!window_) return false;
        window_->show();
        window_->requestActivate();
        return QTest::qWaitForWindowExposed(window_.get()) && QTest::qWaitForWindowActive(window_.get());
    }
    QObject* view() const {
        if (view_) return view_.get();
        return window_ ? window_->property("view").value<QObject*>() : nullptr;
    }
    FropHistoryModel* model() const {
        auto* shown = view();
        return shown ? qobject_cast<FropHistoryModel*>(shown->property("model").value<QObject*>()) : nullptr;
    }
    bool loaded() const { return model() && !model()->loading(); }

    QList<QObject*> all(const QString& name) const {
        QList<QObject*> found;
        collect(window_.get(), name, found);
        if (window_) collect(window_->contentItem(), name, found);
        return found;
    }
    QObject* one(const QString& name) const {
        const auto found = all(name);
        return found.size() == 1 ? found.first() : nullptr;
    }
    QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(one(name)); }
    // The shown items with the name, top to bottom, then left to right.
    QList<QQuickItem*> shown(const QString& name) const {
        QList<QQuickItem*> items;
        for (auto* object : all(name))
            if (auto* candidate = qobject_cast<QQuickItem*>(object); candidate && candidate->isVisible())
                items.append(candidate);
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            const QPointF pa = a->mapToScene(QPointF()), pb = b->mapToScene(QPointF());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return items;
    }
    QStringList texts(const QString& name) const {
        QStringList result;
        for (auto* shownItem : shown(name)) result << shownItem->property("text").toString();
        return result;
    }
    bool isVisible(const QString& name) const {
        auto* found = item(name);
        return found && found->isVisible();
    }
    // Shown and enabled: the detail's buttons stay in place and grey out.
    bool isEnabled(const QString& name) const {
        auto* found = item(name);
        return found && found->isVisible() && found->isEnabled();
    }
    // The text of a placeholder's title or description, as drawn.
    QString placeholderText(const QString& placeholder, const QString& part) const {
        QList<QObject*> found;
        collect(one(placeholder), part, found);
        return found.size() == 1 ? found.first()->property("text").toString() : QStringLiteral("<none>");
    }

    bool click(QQuickItem* target) const {
        if (!target || !target->isVisible()) return false;
        // Lists and layouts place their items on the next polish.
        if (!QQuickTest::qWaitForPolish(window_.get())) return false;
        const auto centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }
    bool click(const QString& name) const { return click(item(name)); }
    // Clicks the shown row whose child `part` reads `text`.
    bool clickRow(const QString& row, const QString& part, const QString& text) const {
        for (auto* candidate : shown(row)) {
            QList<QObject*> parts;
            collect(candidate, part, parts);
            if (!parts.isEmpty() && parts.first()->property("text").toString() == text) return click(candidate);
        }
        return false;
    }
    void type(const QString& text) const {
        for (const QChar c : text) QTest::keyClick(window_.get(), c.toLatin1());
    }

    // Whether the whole of the item lies inside the window.
    bool inside(QQuickItem* target) const {
        if (!target) return false;
        const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        return box.left() >= 0 && box.top() >= 0 && box.right() <= window_->width() + 0.5 &&
               box.bottom() <= window_->height() + 0.5;
    }

private:
    ExampleHome home_;
    // Before the engine: the view turns it off as it goes.
    FropHistoryModel model_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QObject> view_;  // only when the view stands alone
};

// Whether a text colour reads as the alert red (a failure): clearly red,
// whatever shade the palette gives it.
bool isAlertRed(const QColor& c) { return c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }

// The detail table's rows, top to bottom: "file|kind|result".
QStringList tableRows(const HistoryScene& scene) {
    QStringList rows;
    for (auto* row : scene.shown(QStringLiteral("historyItemRow"))) {
        QStringList cells;
        for (const char* part : {"historyItemFile", "historyItemKind", "historyItemResult"}) {
            QList<QObject*> found;
            collect(row, QString::fromLatin1(part), found);
            cells << (found.isEmpty() ? QStringLiteral("?") : found.first()->property("text").toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The result label of the shown table row for the file name.
QQuickItem* resultOf(const HistoryScene& scene, const QString& fileName) {
    for (auto* row : scene.shown(QStringLiteral("historyItemRow"))) {
        QList<QObject*> file, result;
        collect(row, QStringLiteral("historyItemFile"), file);
        collect(row, QStringLiteral("historyItemResult"), result);
        if (!file.isEmpty() && file.first()->property("text").toString() == fileName)
            return qobject_cast<QQuickItem*>(result.value(0));
    }
    return nullptr;
}

// The example application, its support folder and its cache, each holding a
// file, moved to the home Trash and saved as one frop of three moved items.
// Returns false (after a failed check) when a move did not happen.
bool saveTrashedExample(const HistoryScene& scene) {
    const ExampleHome& home = scene.home();
    host::TrashSettings settings{home.home / ".local/share/Trash", ::getuid(), std::nullopt};
    std::vector<Item> items;
    for (const auto& [path, kind] : {std::pair{home.app, Kind::application}, std::pair{home.nameMatched, Kind::support},
                                     std::pair{home.caches, Kind::caches}}) {
        writeFile(path + "/data", "data");
        const auto moved = host::moveToTrash(path, settings);
        if (!QTest::qVerify(moved.ok(), "moved.ok()", moved.ok() ? "" : moved.error().message.c_str(), __FILE__,
                            __LINE__))
            return false;
        Item trashed = item(path, kind, Outcome::moved);
        trashed.trashPath = *moved;
        trashed.trashStamp = FileStamp::capture(*moved);
        items.push_back(trashed);
    }
    scene.save(entry("Example", 1, items));
    return true;
}

}  // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { failOnQmlWarnings(); }

    // Until the first load ends the view shows only its progress, centred
    // in the whole window; then the list.
    void firstLoadShowsOnlyProgress() {
        auto gate = std::make_shared<Gate>();
        HistoryScene scene(heldLoad(gate));
        const auto release = qScopeGuard([&gate] { gate->release(); });
        scene.save(entry("Only", 2, {item("/Applications/Only.app", Kind::application, Outcome::moved)}));
        QVERIFY(scene.view());
        QVERIFY(scene.open());
        QTRY_COMPARE(gate->waiting.load(), 1);
        QVERIFY(scene.model()->loading());

        auto* indicator = scene.item(QStringLiteral("loadingIndicator"));
        QVERIFY(indicator && indicator->isVisible());
        QVERIFY(indicator->property("running").toBool());
        QCOMPARE(attached(indicator, "Accessible.name"), QStringLiteral("Loading Frop History"));
        const QPointF centre = indicator->mapToScene(QPointF(indicator->width() / 2, indicator->height() / 2));
        QVERIFY(qAbs(centre.x() - scene.window()->width() / 2.0) <= 1);
        QVERIFY(qAbs(centre.y() - scene.window()->height() / 2.0) <= 1);
        for (const char* other : {"historySplitView", "historyNotice", "noFropsPlaceholder", "historyUnavailable"})
            QVERIFY2(!scene.isVisible(QString::fromLatin1(other)), other);
        QVERIFY(!scene.view()->property("showsSplitView").toBool());

        gate->release();
        QTRY_VERIFY(scene.loaded());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historySplitView")));
        QVERIFY(!indicator->isVisible());
        QVERIFY(scene.view()->property("showsSplitView").toBool());
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), QStringList{"Only"});
    }

    // The loaded list: the days with their frops, the newest selected with
    // its first item; the arrow keys walk the frops.
    void listShowsTheDaysAndSelectsTheNewest() {
        HistoryScene scene;
        const auto newest = entry("Newest", 2,
                                  {item("/Applications/Newest.app", Kind::application, Outcome::moved),
                                   item("/Library/Caches/org.newest", Kind::caches, Outcome::moved)},
                                  "org.example.newest");
        const auto earlier = entry("Earlier", 3, {item("/Library/Logs/Earlier", Kind::logs, Outcome::moved)});
        const auto old = entry("Old", 60 * 24 * 6, {item("/Applications/Old.app", Kind::application, Outcome::moved)});
        for (const auto& e : {old, newest, earlier}) scene.save(e);
        QVERIFY(scene.window());
        QCOMPARE(scene.window()->title(), QStringLiteral("Frop History"));
        QCOMPARE(scene.window()->size(), QSize(800, 510));
        QCOMPARE(scene.window()->minimumSize(), QSize(670, 385));
        QVERIFY(!scene.view());

        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historySplitView")));
        QVERIFY(scene.isVisible(QStringLiteral("historySearchField")));
        QCOMPARE(scene.item(QStringLiteral("historySearchField"))->property("placeholderText").toString(),
                 QStringLiteral("Search History"));
        QVERIFY(!scene.isVisible(QStringLiteral("historyNotice")));
        QVERIFY(!scene.isVisible(QStringLiteral("historyNoticeDivider")));

        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"Newest", "Earlier", "Old"}));
        // The day titles are the model's, drawn above their rows in order.
        QStringList titles;
        for (const HistoryRowValue& row : scene.model()->sidebarRows())
            if (row.header) titles << row.title;
        QVERIFY(titles.size() >= 2);
        QCOMPARE(scene.texts(QStringLiteral("historyDayTitle")), titles);
        QVERIFY(scene.shown(QStringLiteral("historyDayTitle")).first()->mapToScene(QPointF()).y() <
                scene.shown(QStringLiteral("historyEntryRow")).first()->mapToScene(QPointF()).y());
        QStringList times;
        for (const HistoryRowValue& row : scene.model()->sidebarRows())
            if (!row.header) times << row.timeText;
        QCOMPARE(scene.texts(QStringLiteral("historyEntryTime")), times);
        const auto rows = scene.shown(QStringLiteral("historyEntryRow"));
        QVERIFY(rows.first()->property("highlighted").toBool());
        QVERIFY(!rows.at(1)->property("highlighted").toBool());
        // The tooltip names the bundle identifier, else the app name.
        QCOMPARE(attached(rows.first(), "ToolTip.text"), QStringLiteral("org.example.newest"));
        QCOMPARE(attached(rows.last(), "ToolTip.text"), QStringLiteral("Old"));

        QCOMPARE(scene.item(QStringLiteral("historyEntryTitle"))->property("text").toString(),
                 QStringLiteral("Newest"));
        QCOMPARE(scene.item(QStringLiteral("historyEntryDate"))->property("text").toString(),
                 scene.model()->selectedEntry().dateText);
        QTRY_COMPARE(tableRows(scene), (QStringList{"Newest.app|Application|Moved to Trash",
                                                    "org.newest|Caches|Moved to Trash"}));
        QCOMPARE(scene.texts(QStringLiteral("historyColumnTitle")), (QStringList{"File", "Kind", "Result"}));
        QCOMPARE(scene.item(QStringLiteral("historyItemPath"))->property("text").toString(),
                 QStringLiteral("/Applications/Newest.app"));
        QVERIFY(scene.shown(QStringLiteral("historyItemRow")).first()->property("highlighted").toBool());

        // The arrow keys walk the frops, passing over the day titles.
        QVERIFY(scene.click(rows.at(1)));
        QCOMPARE(scene.model()->selectedFrop(), q(earlier.id.toString()));
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QCOMPARE(scene.model()->selectedFrop(), q(old.id.toString()));
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QCOMPARE(scene.model()->selectedFrop(), q(old.id.toString()));
        QTest::keyClick(scene.window(), Qt::Key_Up);
        QCOMPARE(scene.model()->selectedFrop(), q(earlier.id.toString()));
        QTRY_COMPARE(scene.item(QStringLiteral("historyEntryTitle"))->property("text").toString(),
                     QStringLiteral("Earlier"));
        QCOMPARE(scene.model()->selectedFile(), QStringLiteral("/Library/Logs/Earlier"));
    }

    // What the window shows when it has no list, or a notice above it.
    void statesBesideTheList_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<bool>("unlistable");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no history folder") << 0 << 0 << false << "noFropsPlaceholder" << "";
        QTest::newRow("only unreadable files") << 0 << 2 << false << "noFropsPlaceholder"
                                               << "2 history entries could not be read.";
        QTest::newRow("a list and one unreadable file") << 1 << 1 << false << "historySplitView"
                                                        << "1 history entry could not be read.";
        QTest::newRow("a folder that cannot be listed") << 1 << 1 << true << "historyUnavailable" << "";
    }
    void statesBesideTheList() {
        QFETCH(int, entries);
        QFETCH(int, unreadable);
        QFETCH(bool, unlistable);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        HistoryScene scene;
        for (int i = 0; i < entries; ++i)
            scene.save(entry("App", i, {item("/Applications/App.app", Kind::application, Outcome::moved)}));
        for (int i = 0; i < unreadable; ++i)
            writeFile(scene.folder() + "/" + host::Uuid::random().toString() + ".json", "{\"appName\": ");
        if (unlistable) {
            std::filesystem::remove_all(scene.folder());
            makeFolders(std::filesystem::path(scene.folder()).parent_path().string());
            makeSymlink(scene.folder(), scene.folder());  // a loop: listing it fails
        }

        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_VERIFY(scene.isVisible(shown));
        for (const char* state : {"noFropsPlaceholder", "historySplitView", "historyUnavailable", "loadingIndicator"})
            if (shown != QLatin1String(state)) QVERIFY2(!scene.isVisible(QString::fromLatin1(state)), state);
        QCOMPARE(scene.isVisible(QStringLiteral("historySearchField")), shown == QLatin1String("historySplitView"));
        QCOMPARE(scene.isVisible(QStringLiteral("historyNotice")), !notice.isEmpty());
        QCOMPARE(scene.isVisible(QStringLiteral("historyNoticeDivider")), !notice.isEmpty());
        if (!notice.isEmpty()) {
            QCOMPARE(scene.item(QStringLiteral("historyNoticeText"))->property("text").toString(), notice);
            // The line sits above whatever the window shows, the divider between.
            QVERIFY(QQuickTest::qWaitForPolish(scene.window()));
            QVERIFY(scene.item(QStringLiteral("historyNoticeDivider"))->mapToScene(QPointF()).y() <=
                    scene.item(shown)->mapToScene(QPointF()).y());
            QVERIFY(scene.item(QStringLiteral("historyNotice"))->mapToScene(QPointF()).y() <
                    scene.item(QStringLiteral("historyNoticeDivider"))->mapToScene(QPointF()).y());
        }
        if (shown == QLatin1String("noFropsPlaceholder")) {
            QCOMPARE(scene.placeholderText(shown, QStringLiteral("historyPlaceholderTitle")),
                     QStringLiteral("No Frops Yet"));
            QCOMPARE(scene.placeholderText(shown, QStringLiteral("historyPlaceholderDescription")),
                     QStringLiteral("Files you move to the Trash with Skarbo appear here."));
        }
        if (unlistable) {
            QCOMPARE(scene.placeholderText(shown, QStringLiteral("historyPlaceholderTitle")),
                     QStringLiteral("History Unavailable"));
            const QString error = scene.model()->loadError();
            QVERIFY(error.startsWith(QStringLiteral("Could not read the history folder")));
            QCOMPARE(scene.placeholderText(shown, QStringLiteral("historyPlaceholderDescription")), error);
        }

        // The alert belongs to the whole window, whatever it shows.
        scene.model()->setShowRevealError(true);
        QTRY_VERIFY(scene.one(QStringLiteral("revealAlert"))->property("visible").toBool());
        QVERIFY(scene.click(QStringLiteral("revealAlertOkButton")));
        QTRY_VERIFY(!scene.one(QStringLiteral("revealAlert"))->property("visible").toBool());
        QVERIFY(!scene.model()->showRevealError());
    }

    // The search field narrows the sidebar and the table; a search without
    // results says so with the query as typed.
    void searchNarrowsTheSidebarAndTheTable() {
        HistoryScene scene;
        const auto alpha = entry("Alpha Notes", 1,
                                 {item("/Applications/Alpha Notes.app", Kind::application, Outcome::moved),
                                  item("/Library/Caches/org.alpha", Kind::caches, Outcome::moved),
                                  item("/Library/Logs/Alpha", Kind::logs, Outcome::moved, Match::name)},
                                 "org.alpha");
        const auto beta = entry("Beta Tool", 2,
                                {item("/Applications/Beta Tool.app", Kind::application, Outcome::moved),
                                 item("/Library/Caches/net.beta", Kind::caches, Outcome::moved)});
        for (const auto& e : {alpha, beta}) scene.save(e);
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"Alpha Notes", "Beta Tool"}));
        QTRY_COMPARE(tableRows(scene).size(), 3);

        auto* field = scene.item(QStringLiteral("historySearchField"));
        QVERIFY(scene.click(field));
        scene.type(QStringLiteral("CACHE"));
        QCOMPARE(scene.model()->query(), QStringLiteral("CACHE"));
        QTRY_COMPARE(tableRows(scene), QStringList{"org.alpha|Caches|Moved to Trash"});
        QCOMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"Alpha Notes", "Beta Tool"}));
        QVERIFY(scene.clickRow(QStringLiteral("historyEntryRow"), QStringLiteral("historyEntryName"),
                               QStringLiteral("Beta Tool")));
        QTRY_COMPARE(tableRows(scene), QStringList{"net.beta|Caches|Moved to Trash"});

        // A query matching nothing, spaces and all.
        QVERIFY(scene.click(field));
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        scene.type(QStringLiteral(" zzz "));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("noResultsPlaceholder")));
        QVERIFY(scene.shown(QStringLiteral("historyEntryRow")).isEmpty());
        QVERIFY(!scene.isVisible(QStringLiteral("historyEntryDetail")));
        QVERIFY(!scene.isVisible(QStringLiteral("selectFropPlaceholder")));
        QCOMPARE(scene.placeholderText(QStringLiteral("noResultsPlaceholder"), QStringLiteral("historyPlaceholderTitle")),
                 QStringLiteral("No Results for “ zzz ”"));
        QCOMPARE(scene.placeholderText(QStringLiteral("noResultsPlaceholder"),
                                       QStringLiteral("historyPlaceholderDescription")),
                 QStringLiteral("Check the spelling or try a new search."));

        // The model's query reaches the field too: it is bound both ways.
        scene.model()->setQuery(QStringLiteral("alpha"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("alpha"));
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), QStringList{"Alpha Notes"});
        QTRY_COMPARE(tableRows(scene).size(), 3);
        QVERIFY(!scene.isVisible(QStringLiteral("noResultsPlaceholder")));

        // With entries listed but none selected the detail asks for one.
        scene.model()->setSelectedFrop(QString());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("selectFropPlaceholder")));
        QCOMPARE(scene.placeholderText(QStringLiteral("selectFropPlaceholder"), QStringLiteral("historyPlaceholderTitle")),
                 QStringLiteral("Select a Frop"));
        QVERIFY(!scene.isVisible(QStringLiteral("historyEntryDetail")));
        QVERIFY(!scene.isVisible(QStringLiteral("noResultsPlaceholder")));
    }

    // A failed frop and an interrupted one: each result in its colour, the
    // failure's reason in red, the note of a match and the two actions.
    void resultsAndItemDetails() {
        HistoryScene scene;
        Item bundle = item("/Applications/Broken.app", Kind::application, Outcome::failed);
        bundle.errorMessage = "“/Applications/Broken.app” could not be moved to the Trash: Permission denied";
        const auto failed = entry("Broken", 1,
                                  {bundle, item("/Library/Caches/org.broken", Kind::caches, Outcome::skipped),
                                   item("/Library/Group Containers/group.broken", Kind::sharedContainer,
                                        Outcome::skipped, Match::sharedGroup)},
                                  "org.broken");
        Item moved = item("/Applications/Halted.app", Kind::application, Outcome::moved);
        moved.trashPath = scene.home().trashFiles() + "/Halted.app";
        moved.trashStamp = FileStamp{1, 2, 0040000, 0};
        const auto halted = entry("Halted", 2,
                                  {moved, item("/Library/Caches/org.halted", Kind::caches, Outcome::moving),
                                   item("/Library/WebKit/org.halted", Kind::webData, Outcome::queued)});
        for (const auto& e : {failed, halted}) scene.save(e);
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_COMPARE(tableRows(scene), (QStringList{"Broken.app|Application|Move failed",
                                                    "org.broken|Caches|Not attempted",
                                                    "group.broken|Shared Container|Not attempted"}));
        // Not selected: the alert red, or the secondary colour.
        auto* skipped = resultOf(scene, QStringLiteral("org.broken"));
        QVERIFY(!isAlertRed(skipped->property("color").value<QColor>()));
        QVERIFY(skipped->property("opacity").toReal() < 1);

        // The selected failure: its reason in red, no note, no Show in Files.
        QCOMPARE(scene.model()->selectedFile(), QStringLiteral("/Applications/Broken.app"));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historyItemError")));
        QCOMPARE(scene.item(QStringLiteral("historyItemError"))->property("text").toString(),
                 q(*bundle.errorMessage));
        QVERIFY(isAlertRed(scene.item(QStringLiteral("historyItemError"))->property("color").value<QColor>()));
        QVERIFY(!scene.isVisible(QStringLiteral("historyItemMatchNote")));
        QVERIFY(scene.isVisible(QStringLiteral("copyPathButton")));
        QVERIFY(!scene.isEnabled(QStringLiteral("showInFileManagerButton")));
        QVERIFY(scene.isVisible(QStringLiteral("historyDetailsDivider")));

        // Another row: the details follow it; the failure row, no longer
        // selected, is in the alert red.
        QVERIFY(scene.clickRow(QStringLiteral("historyItemRow"), QStringLiteral("historyItemFile"),
                               QStringLiteral("group.broken")));
        QCOMPARE(scene.model()->selectedFile(), QStringLiteral("/Library/Group Containers/group.broken"));
        QTRY_COMPARE(scene.item(QStringLiteral("historyItemPath"))->property("text").toString(),
                     QStringLiteral("/Library/Group Containers/group.broken"));
        QVERIFY(scene.isVisible(QStringLiteral("historyItemMatchNote")));
        QCOMPARE(scene.item(QStringLiteral("historyItemMatchNote"))->property("text").toString(),
                 QStringLiteral("Shared app group"));
        QVERIFY(!scene.isVisible(QStringLiteral("historyItemError")));
        QVERIFY(isAlertRed(resultOf(scene, QStringLiteral("Broken.app"))->property("color").value<QColor>()));

        // The interrupted run: "Move unconfirmed" in red, no reason, and
        // Show in Files only for the item with a Trash location.
        QVERIFY(scene.clickRow(QStringLiteral("historyEntryRow"), QStringLiteral("historyEntryName"),
                               QStringLiteral("Halted")));
        // The two items of one name say which folder each came from.
        QTRY_COMPARE(tableRows(scene), (QStringList{"Halted.app|Application|Moved to Trash",
                                                    "org.halted — /Library/Caches|Caches|Move unconfirmed",
                                                    "org.halted — /Library/WebKit|Web Data|Not attempted"}));
        QTRY_VERIFY(scene.isEnabled(QStringLiteral("showInFileManagerButton")));
        // Named for this desktop's file manager, never for another host's.
        QCOMPARE(scene.item(QStringLiteral("showInFileManagerButton"))->property("text").toString(),
                 desktop::showInFileManagerLabel());
        QVERIFY(!scene.item(QStringLiteral("showInFileManagerButton"))->property("text").toString().contains(
            QStringLiteral("Finder")));
        const auto results = scene.shown(QStringLiteral("historyItemResult"));
        QVERIFY(isAlertRed(results.at(1)->property("color").value<QColor>()));
        QVERIFY(!isAlertRed(results.at(2)->property("color").value<QColor>()));
        QVERIFY(scene.click(scene.shown(QStringLiteral("historyItemRow")).at(1)));
        QCOMPARE(scene.model()->selectedFile(), QStringLiteral("/Library/Caches/org.halted"));
        QTRY_VERIFY(!scene.isEnabled(QStringLiteral("showInFileManagerButton")));
        QVERIFY(!scene.isVisible(QStringLiteral("historyItemError")));
    }

    // The detail's three buttons keep their places whichever item is
    // selected, greyed out where they do not apply; Put Back never takes
    // the place of another button.
    void detailButtonsKeepTheirPlaces() {
        HistoryScene scene;
        const ExampleHome& home = scene.home();
        host::TrashSettings settings{home.home / ".local/share/Trash", ::getuid(), std::nullopt};
        writeFile(home.nameMatched + "/data", "data");
        const auto trashed = host::moveToTrash(home.nameMatched, settings);
        QVERIFY2(trashed.ok(), trashed.ok() ? "" : trashed.error().message.c_str());
        Item movable = item(home.nameMatched, Kind::support, Outcome::moved);
        movable.trashPath = *trashed;
        movable.trashStamp = FileStamp::capture(*trashed);
        Item failed = item("/Library/Caches/org.kept", Kind::caches, Outcome::failed);
        failed.errorMessage = "Permission denied";
        scene.save(entry("Kept", 1, {movable, failed, item("/Library/Logs/org.kept.log", Kind::logs, Outcome::skipped)}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());

        const QStringList buttons{"putBackButton", "copyPathButton", "showInFileManagerButton"};
        const auto places = [&] {
            QList<QRectF> rects;
            for (const auto& name : buttons) {
                auto* button = scene.item(name);
                rects.append(button && button->isVisible()
                                 ? button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))
                                 : QRectF());
            }
            return rects;
        };
        struct Expected {
            QString file;
            bool putBack, reveal;
        };
        QList<QRectF> first;
        for (const auto& [file, putBack, reveal] : {Expected{"Example", true, true}, Expected{"org.kept", false, false},
                                                    Expected{"Example", true, true}}) {
            QVERIFY(scene.clickRow(QStringLiteral("historyItemRow"), QStringLiteral("historyItemFile"), file));
            QTRY_VERIFY(scene.isVisible(QStringLiteral("historyItemDetails")));
            QVERIFY(QQuickTest::qWaitForPolish(scene.window()));
            QCOMPARE(scene.isEnabled(QStringLiteral("putBackButton")), putBack);
            QCOMPARE(scene.isEnabled(QStringLiteral("showInFileManagerButton")), reveal);
            QVERIFY(scene.isEnabled(QStringLiteral("copyPathButton")));
            const auto now = places();
            for (const auto& rect : now) QVERIFY(!rect.isEmpty());
            QVERIFY(!now.at(0).intersects(now.at(1)) && !now.at(0).intersects(now.at(2)));
            if (first.isEmpty()) first = now;
            QCOMPARE(now, first);
        }
    }

    // Copy Path puts the path from before the move on the clipboard.
    void copyPathCopiesTheOriginalPath() {
        HistoryScene scene;
        Item moved = item("/Library/Preferences/org.copied.plist", Kind::preferences, Outcome::moved);
        moved.trashPath = scene.home().trashFiles() + "/org.copied.plist";
        scene.save(entry("Copied", 1, {moved}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("copyPathButton")));
        QCOMPARE(scene.item(QStringLiteral("copyPathButton"))->property("text").toString(), QStringLiteral("Copy Path"));

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(scene.click(QStringLiteral("copyPathButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/Library/Preferences/org.copied.plist"));
    }

    // Show in Files shows the item while it is the very thing the frop put
    // in the Trash; once it is gone the alert says so, and OK closes it.
    void showInFinderOrTheAlert() {
        HistoryScene scene;
        const std::string trashed = scene.home().trashFiles() + "/Gone.app";
        makeFolders(trashed);
        Item moved = item("/Applications/Gone.app", Kind::application, Outcome::moved);
        moved.trashPath = trashed;
        moved.trashStamp = FileStamp::capture(trashed);
        QVERIFY(moved.trashStamp);
        // The information file the frop wrote beside it, which tells this
        // Trash item from a later one of the same name.
        writeFile((std::filesystem::path(scene.home().trashFiles()).parent_path() / "info/Gone.app.trashinfo").string(),
                  "[Trash Info]\nPath=/Applications/Gone.app\nDeletionDate=2025-01-01T00:00:00\n");
        moved.trashDeletionDate = "2025-01-01T00:00:00";
        scene.save(entry("Gone", 1, {moved}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        std::vector<std::string> shownPaths;
        scene.model()->setFileBrowser([&shownPaths](const std::string& path) {
            shownPaths.push_back(path);
            return true;
        });
        auto* alert = scene.one(QStringLiteral("revealAlert"));
        QVERIFY(alert);

        QTRY_VERIFY(scene.isEnabled(QStringLiteral("showInFileManagerButton")));
        QVERIFY(scene.click(QStringLiteral("showInFileManagerButton")));
        QCOMPARE(shownPaths, std::vector<std::string>{trashed});
        QVERIFY(!alert->property("visible").toBool());

        std::filesystem::remove_all(trashed);
        QVERIFY(scene.click(QStringLiteral("showInFileManagerButton")));
        QVERIFY(scene.model()->showRevealError());
        QTRY_VERIFY(alert->property("visible").toBool());
        QCOMPARE(alert->property("title").toString(), QStringLiteral("Trash Item Unavailable"));
        QCOMPARE(scene.item(QStringLiteral("revealAlertMessage"))->property("text").toString(),
                 QStringLiteral("The item is no longer available at its recorded location."));
        QCOMPARE(scene.item(QStringLiteral("revealAlertOkButton"))->property("text").toString(), QStringLiteral("OK"));
        QCOMPARE(shownPaths.size(), std::size_t{1});

        QVERIFY(scene.click(QStringLiteral("revealAlertOkButton")));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(!scene.model()->showRevealError());
        QCOMPARE(shownPaths.size(), std::size_t{1});
        QVERIFY(scene.isVisible(QStringLiteral("historyEntryDetail")));

        // Return presses the default button, as it does in any alert.
        QVERIFY(scene.click(QStringLiteral("showInFileManagerButton")));
        QTRY_VERIFY(alert->property("visible").toBool());
        QTRY_VERIFY(alert->property("activeFocus").toBool());
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(!scene.model()->showRevealError());
        QCOMPARE(shownPaths.size(), std::size_t{1});
    }

    // The item is in the Trash but no file manager answers: the alert says
    // that, not that the item is gone, and the next alert is the usual one.
    void noFileManagerAnswers() {
        HistoryScene scene;
        const std::string trashed = scene.home().trashFiles() + "/Kept.app";
        makeFolders(trashed);
        Item moved = item("/Applications/Kept.app", Kind::application, Outcome::moved);
        moved.trashPath = trashed;
        moved.trashStamp = FileStamp::capture(trashed);
        writeFile((std::filesystem::path(scene.home().trashFiles()).parent_path() / "info/Kept.app.trashinfo").string(),
                  "[Trash Info]\nPath=/Applications/Kept.app\nDeletionDate=2025-01-01T00:00:00\n");
        moved.trashDeletionDate = "2025-01-01T00:00:00";
        scene.save(entry("Kept", 1, {moved}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        scene.model()->setFileBrowser([](const std::string&) { return false; });
        auto* alert = scene.one(QStringLiteral("revealAlert"));
        QVERIFY(alert);

        QTRY_VERIFY(scene.isEnabled(QStringLiteral("showInFileManagerButton")));
        QVERIFY(scene.click(QStringLiteral("showInFileManagerButton")));
        QTRY_VERIFY(alert->property("visible").toBool());
        QCOMPARE(alert->property("title").toString(), QStringLiteral("No File Manager"));
        QCOMPARE(scene.item(QStringLiteral("revealAlertMessage"))->property("text").toString(),
                 QStringLiteral("No file manager answered, and nothing on this desktop opens folders. "
                                "The item is still in the Trash."));
        QVERIFY(scene.click(QStringLiteral("revealAlertOkButton")));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(!scene.model()->noFileManager());

        std::filesystem::remove_all(trashed);
        QVERIFY(scene.click(QStringLiteral("showInFileManagerButton")));
        QTRY_VERIFY(alert->property("visible").toBool());
        QCOMPARE(alert->property("title").toString(), QStringLiteral("Trash Item Unavailable"));
    }

    // Put back from the detail: one item at once, the rest after a question;
    // an item put back reads "Put back", loses its button and can no longer
    // be shown in the Trash; a refused one says why in the details.
    void putBackFromTheDetail() {
        HistoryScene scene;
        const ExampleHome& home = scene.home();
        const std::string bundle = home.app;
        const std::string support = home.nameMatched;
        const std::string cache = home.caches;
        QVERIFY(saveTrashedExample(scene));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QSignalSpy finished(scene.model(), &FropHistoryModel::putBackFinished);

        QTRY_VERIFY(scene.isVisible(QStringLiteral("putBackAllButton")));
        QVERIFY(scene.clickRow(QStringLiteral("historyItemRow"), QStringLiteral("historyItemFile"), QStringLiteral("Example")));
        QTRY_COMPARE(scene.model()->selectedFile(), q(support));
        QVERIFY(scene.isEnabled(QStringLiteral("putBackButton")));
        QVERIFY(scene.click(QStringLiteral("putBackButton")));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        QCOMPARE(readFile(support + "/data"), std::string("data"));
        QTRY_VERIFY(tableRows(scene).contains(QStringLiteral("Example|Support|Put back")));
        QTRY_VERIFY(!scene.isEnabled(QStringLiteral("putBackButton")));
        QCOMPARE(finished.at(0).at(1).toString(), scene.model()->selectedFrop());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("putBackSummary")));
        QCOMPARE(scene.item(QStringLiteral("putBackSummary"))->property("text").toString(),
                 QStringLiteral("1 item was put back."));
        auto* result = resultOf(scene, QStringLiteral("Example"));
        QVERIFY(result);
        QVERIFY(result->property("color").value<QColor>() != QColor(Qt::red));
        // Back where it was: the file manager has nothing to show in the
        // Trash, so the command is not offered.
        QVERIFY(!scene.isEnabled(QStringLiteral("showInFileManagerButton")));

        // Two items are left; something now sits where the cache was.
        writeFile(cache, "a new cache");
        QVERIFY(scene.click(QStringLiteral("putBackAllButton")));
        auto* confirmation = scene.one(QStringLiteral("putBackConfirmation"));
        QVERIFY(confirmation);
        QTRY_VERIFY(confirmation->property("visible").toBool());
        QCOMPARE(confirmation->property("title").toString(), QStringLiteral("Put Back 2 Items?"));
        QVERIFY(QMetaObject::invokeMethod(confirmation, "accept"));
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.at(1).at(0).toInt(), 1);
        QCOMPARE(readFile(bundle + "/data"), std::string("data"));
        QCOMPARE(readFile(cache), std::string("a new cache"));
        QTRY_COMPARE(scene.texts(QStringLiteral("putBackFailure")),
                     QStringList{QStringLiteral("com.example.Example: Something else is now at “") + q(cache) +
                                 QStringLiteral("”. Move it away first; Skarbo never replaces anything.")});
        QTRY_VERIFY(tableRows(scene).contains(QStringLiteral("Example.app|Application|Put back")));
        QVERIFY(tableRows(scene).contains(QStringLiteral("com.example.Example|Caches|Moved to Trash")));
        // The summary and the last count of the progress agree with it.
        QCOMPARE(scene.item(QStringLiteral("putBackSummary"))->property("text").toString(),
                 QStringLiteral("1 of 2 items were put back."));
        QCOMPARE(scene.model()->putBackDone(), 1);
        QCOMPARE(scene.model()->putBackTotal(), 2);
        QVERIFY(!scene.isVisible(QStringLiteral("putBackProgressRow")));
    }

    // The window opens with the keyboard on its list of frops.
    void opensWithTheListFocused() {
        HistoryScene scene;
        QVERIFY(saveTrashedExample(scene));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        auto* list = scene.item(QStringLiteral("historySidebar"));
        QVERIFY(list);
        QTRY_VERIFY(list->hasActiveFocus());
    }

    // Items of the same file name say which folder each came from; a name
    // borne once is shown alone.
    void sameNamesShowTheirFolders() {
        HistoryScene scene;
        const std::string home = scene.home().home.path();
        scene.save(entry("Twins", 1,
                         {item(home + "/Library/Preferences/org.twins.plist", Kind::preferences, Outcome::moved),
                          item(home + "/Library/Preferences/ByHost/org.twins.plist", Kind::preferences, Outcome::moved),
                          item(home + "/Library/Caches/org.twins", Kind::caches, Outcome::moved)}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_COMPARE(tableRows(scene),
                     (QStringList{"org.twins.plist — ~/Library/Preferences|Preferences|Moved to Trash",
                                  "org.twins.plist — ~/Library/Preferences/ByHost|Preferences|Moved to Trash",
                                  "org.twins|Caches|Moved to Trash"}));
    }

    // Put Back All while a search shows one row of the frop: it asks first,
    // with the count and names of everything it moves, not of the rows in
    // sight; Cancel moves nothing, OK puts back the whole frop.
    void putBackAllDuringASearch() {
        HistoryScene scene;
        const ExampleHome& home = scene.home();
        QVERIFY(saveTrashedExample(scene));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QSignalSpy finished(scene.model(), &FropHistoryModel::putBackFinished);
        QVERIFY(scene.click(QStringLiteral("historySearchField")));
        scene.type(QStringLiteral("Caches"));
        QTRY_COMPARE(tableRows(scene), QStringList{QStringLiteral("com.example.Example|Caches|Moved to Trash")});

        auto* confirmation = scene.one(QStringLiteral("putBackConfirmation"));
        QVERIFY(confirmation);
        const QStringList allNames{"Example.app", "Example", "com.example.Example"};
        for (const bool accept : {false, true}) {
            QTRY_VERIFY(scene.isEnabled(QStringLiteral("putBackAllButton")));
            QVERIFY(scene.click(QStringLiteral("putBackAllButton")));
            QTRY_VERIFY(confirmation->property("visible").toBool());
            QCOMPARE(confirmation->property("title").toString(), QStringLiteral("Put Back 3 Items?"));
            QTRY_COMPARE(scene.texts(QStringLiteral("putBackConfirmationName")), allNames);
            QVERIFY(QMetaObject::invokeMethod(confirmation, accept ? "accept" : "reject"));
            QTRY_VERIFY(!confirmation->property("visible").toBool());
            if (!accept) {
                // A put back starts at once when asked for: none has.
                QVERIFY(!scene.model()->puttingBack());
                QCOMPARE(finished.size(), 0);
                QVERIFY(!std::filesystem::exists(home.app));
            }
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 3);
        for (const auto& path : {home.app, home.nameMatched, home.caches})
            QCOMPARE(readFile(path + "/data"), std::string("data"));
    }

    // A new revision reloads the open window: the old list stays while the
    // load runs, and the new frop appears without reopening.
    void aNewRevisionReloadsTheOpenWindow() {
        HistoryScene scene;
        const auto first = entry("First", 10, {item("/Applications/First.app", Kind::application, Outcome::moved)});
        const auto second = entry("Second", 20, {item("/Applications/Second.app", Kind::application, Outcome::moved)});
        for (const auto& e : {first, second}) scene.save(e);
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"First", "Second"}));
        QVERIFY(scene.clickRow(QStringLiteral("historyEntryRow"), QStringLiteral("historyEntryName"),
                               QStringLiteral("Second")));

        auto gate = std::make_shared<Gate>();
        const auto release = qScopeGuard([&gate] { gate->release(); });
        scene.model()->setLoader(heldLoad(gate));
        scene.save(entry("Third", 1, {item("/Applications/Third.app", Kind::application, Outcome::moved)}));
        scene.window()->setProperty("revision", 1);
        QTRY_COMPARE(gate->waiting.load(), 1);
        QVERIFY(scene.model()->loading());
        QVERIFY(!scene.isVisible(QStringLiteral("loadingIndicator")));
        QCOMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"First", "Second"}));
        QVERIFY(scene.isVisible(QStringLiteral("historySearchField")));

        gate->release();
        QTRY_VERIFY(scene.loaded());
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"Third", "First", "Second"}));
        QCOMPARE(scene.model()->selectedFrop(), q(second.id.toString()));
        QTRY_COMPARE(scene.item(QStringLiteral("historyEntryTitle"))->property("text").toString(),
                     QStringLiteral("Second"));
    }

    // Closing the window drops its view; opening it again starts afresh and
    // reads the folder again.
    void reopeningStartsAfresh() {
        HistoryScene scene;
        scene.save(entry("Kept", 5, {item("/Applications/Kept.app", Kind::application, Outcome::moved)}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QVERIFY(scene.click(QStringLiteral("historySearchField")));
        scene.type(QStringLiteral("zzz"));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("noResultsPlaceholder")));

        scene.window()->close();
        QTRY_VERIFY(!scene.view());
        scene.save(entry("Added", 1, {item("/Applications/Added.app", Kind::application, Outcome::moved)}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QCOMPARE(scene.model()->query(), QString());
        QTRY_COMPARE(scene.texts(QStringLiteral("historyEntryName")), (QStringList{"Added", "Kept"}));
        QCOMPARE(scene.item(QStringLiteral("historySearchField"))->property("text").toString(), QString());
    }

    // At the smallest size the texts and actions of a failed item's detail
    // are whole and inside the window, with the table still showing rows.
    // On opening, the newest day's title is in sight above the selected
    // entry. Tab reaches the day list and then the item table; in both the
    // row moved to with Up and Down is always in sight, the entry's day
    // title with the entry when it is the day's first.
    void bothListsWorkFromTheKeyboard() {
        HistoryScene scene;
        std::vector<Item> many;
        for (int i = 0; i < 30; ++i)
            many.push_back(item("/Library/Caches/org.many." + std::to_string(i), Kind::caches, Outcome::moved));
        scene.save(entry("Many", 1, many, "org.example.many"));
        // About two a day over the days before.
        for (int i = 1; i <= 24; ++i)
            scene.save(entry("Earlier " + std::to_string(i), 60.0 * 11 * i,
                             {item("/Applications/Earlier" + std::to_string(i) + ".app", Kind::application, Outcome::moved)}));
        QVERIFY(scene.open());
        QTRY_VERIFY(scene.loaded());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historySplitView")));
        auto* sidebar = scene.item(QStringLiteral("historySidebar"));
        auto* table = scene.item(QStringLiteral("historyItemTable"));
        QVERIFY(sidebar && table);
        QVERIFY(QQuickTest::qWaitForPolish(scene.window()));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historySidebarScrollBar")));
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historyItemScrollBar")));

        // Whether the item lies wholly inside the list's viewport, below
        // `top` (the table's header covers its top).
        const auto inSight = [](QQuickItem* shownItem, QQuickItem* view, qreal top = 0) {
            if (!shownItem || !shownItem->isVisible()) return false;
            const QRectF box = shownItem->mapRectToItem(view, QRectF(0, 0, shownItem->width(), shownItem->height()));
            return box.top() >= top - 0.5 && box.bottom() <= view->height() + 0.5;
        };
        const auto titleInSight = [&](const QString& title) {
            for (auto* candidate : scene.shown(QStringLiteral("historyDayTitle")))
                if (candidate->property("text").toString() == title) return inSight(candidate, sidebar);
            return false;
        };
        const auto current = [](QQuickItem* view) { return view->property("currentItem").value<QQuickItem*>(); };
        QTRY_VERIFY(titleInSight(QStringLiteral("Today")));
        QTRY_VERIFY(inSight(current(sidebar), sidebar));

        // Tab reaches the day list from the search field, then the table.
        scene.item(QStringLiteral("historySearchField"))->forceActiveFocus();
        QTest::keyClick(scene.window(), Qt::Key_Tab);
        QTRY_VERIFY(sidebar->hasActiveFocus());
        const int entries = 25;
        for (int i = 1; i < entries; ++i) {
            QTest::keyClick(scene.window(), Qt::Key_Down);
            QTRY_VERIFY2(inSight(current(sidebar), sidebar), qPrintable(QStringLiteral("entry %1").arg(i)));
        }
        for (int i = entries - 2; i >= 0; --i) {
            QTest::keyClick(scene.window(), Qt::Key_Up);
            QTRY_VERIFY2(inSight(current(sidebar), sidebar), qPrintable(QStringLiteral("entry %1").arg(i)));
        }
        QTRY_VERIFY(titleInSight(QStringLiteral("Today")));
        QCOMPARE(scene.model()->selectedEntry().appName, QStringLiteral("Many"));

        QTest::keyClick(scene.window(), Qt::Key_Tab);
        QTRY_VERIFY(table->hasActiveFocus());
        const qreal headerHeight = scene.item(QStringLiteral("historyItemTableHeader"))->height();
        for (int i = 1; i < static_cast<int>(many.size()); ++i) {
            QTest::keyClick(scene.window(), Qt::Key_Down);
            QTRY_COMPARE(table->property("currentIndex").toInt(), i);
            QTRY_VERIFY2(inSight(current(table), table, headerHeight), qPrintable(QStringLiteral("item %1").arg(i)));
        }
        for (int i = static_cast<int>(many.size()) - 2; i >= 0; --i) {
            QTest::keyClick(scene.window(), Qt::Key_Up);
            QTRY_VERIFY2(inSight(current(table), table, headerHeight), qPrintable(QStringLiteral("item %1").arg(i)));
        }
    }

    void everythingFitsAtTheMinimumSize() {
        HistoryScene scene;
        const std::string longFolder = "/Users/someone/Library/Application Support/A Folder With A Long Name/"
                                       "And Another Folder Inside It/And One More Level";
        Item bundle = item(longFolder + "/Long Named Application.app", Kind::application, Outcome::failed);
        bundle.errorMessage = "“" + bundle.originalPath + "” could not be moved to the Trash: Permission denied";
        std::vector<Item> items{bundle, item("/Library/Group Containers/group.long", Kind::sharedContainer,
                                             Outcome::skipped, Match::sharedGroup)};
        for (const char* name : {"one", "two", "three", "four", "five", "six"})
            items.push_back(item(std::string("/Library/Caches/") + name, Kind::caches, Outcome::skipped));
        scene.save(entry("Long Named Application", 1, items, "org.example.long"));
        scene.save(entry("Other", 60 * 24 * 3, {item("/Applications/Other.app", Kind::application, Outcome::moved)}));
        QVERIFY(scene.window());
        scene.window()->resize(scene.window()->minimumSize());
        QVERIFY(scene.open());
        QCOMPARE(scene.window()->size(), QSize(670, 385));
        QTRY_VERIFY(scene.loaded());
        QTRY_VERIFY(scene.isVisible(QStringLiteral("historyItemError")));
        QVERIFY(QQuickTest::qWaitForPolish(scene.window()));

        for (const char* name : {"copyPathButton", "historyItemError", "historyItemPath", "historyEntryTitle",
                                 "historyEntryDate", "historySearchField"})
            QVERIFY2(scene.inside(scene.item(QString::fromLatin1(name))), name);
        for (auto* title : scene.shown(QStringLiteral("historyColumnTitle")))
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(title->property("text").toString()));
        for (auto* name : scene.shown(QStringLiteral("historyEntryName")))
            QVERIFY2(!name->property("truncated").toBool(), qPrintable(name->property("text").toString()));
        for (const char* column : {"historyItemKind", "historyItemResult"})
            for (auto* cell : scene.shown(QString::fromLatin1(column)))
                QVERIFY2(!cell->property("truncated").toBool(), qPrintable(cell->property("text").toString()));
        // At least two rows below the header are whole in the table.
        auto* table = scene.item(QStringLiteral("historyItemTable"));
        const auto rows = scene.shown(QStringLiteral("historyItemRow"));
        QVERIFY(rows.size() >= 2);
        const QRectF tableBox = table->mapRectToScene(QRectF(0, 0, table->width(), table->height()));
        QVERIFY(rows.at(1)->mapRectToScene(QRectF(0, 0, rows.at(1)->width(), rows.at(1)->height())).bottom() <=
                tableBox.bottom());
        // The long path keeps its start and its end in two lines at most.
        const QString path = scene.item(QStringLiteral("historyItemPath"))->property("text").toString();
        QVERIFY(path.startsWith(QStringLiteral("/Users/")));
        QVERIFY(path.endsWith(QStringLiteral("Application.app")));
        QVERIFY(path.contains(QChar(0x2026)));
        QVERIFY(scene.item(QStringLiteral("historyItemPath"))->property("lineCount").toInt() <= 2);
    }
};

}  // namespace skarbo::testing

QTEST_MAIN(skarbo::testing::HistoryWindowTest)
#include "history_window_test.moc"
