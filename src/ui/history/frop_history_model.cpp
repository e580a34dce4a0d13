#include "frop_history_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFutureWatcher>
#include <QPromise>
#include <QLocale>
#include <QTimeZone>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>
#include <vector>

#include "history_rules.h"
#include "history_sidebar_model.h"
#include "host/text/text.h"
#include "host/desktop/clipboard.h"
#include "host/desktop/file_browser.h"
#include "host/desktop/file_manager.h"
#include "frop/history_search.h"
#include "frop/put_back.h"
#include "host/system/environment.h"
#include "translation/engine_text.h"

namespace skarbo {

// What a load hands back to the GUI thread, once for its first rows and
// once for the whole list: a list and its view without a search, or the
// message of the error that stopped it.
struct HistoryLoadResult {
    std::shared_ptr<const HistoryList> list;
    std::shared_ptr<const HistoryListView> view;
    QString error;
};

namespace {

using Item = FropHistoryEntry::Item;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return qs(path);
    return qs(std::string_view(path).substr(slash + 1));
}

// The folder of a path as the window shows it, the home folder as "~".
QString folderText(const QString& path) {
    const auto slash = path.lastIndexOf(u'/');
    QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const QString home = qs(host::homeFolder());
    if (!home.isEmpty() && home != QStringLiteral("/") &&
        (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

// The result texts as the window shows them, in the user's language when a
// translation is loaded. The store keeps the English ones.
QString translatedResult(Item::Outcome outcome) {
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("FropHistory", "Not attempted"),
        QT_TRANSLATE_NOOP("FropHistory", "Move unconfirmed"),
        QT_TRANSLATE_NOOP("FropHistory", "Moved to Trash"),
        QT_TRANSLATE_NOOP("FropHistory", "Move failed"),
    };
    const std::string english(resultText(outcome));
    for (const char* text : texts)
        if (english == text) return QCoreApplication::translate("FropHistory", text);
    return qs(english);
}

// A time or date of an entry, marked with the format of its application
// when that is not a bundle: "Drift Player" alone does not say whether a
// bundle or an AppImage went to the Trash.
QString withFormat(const QString& text, const FropHistoryEntry& entry) {
    if (entry.format != AppFormat::appImage) return text;
    return QCoreApplication::translate("FropHistory", "%1 · AppImage", "a frop's time or date").arg(text);
}

HistoryItemValue itemValue(const Item& item) {
    const auto note = matchNote(item.match);
    // Where the item is now is read from the disk each time it is shown.
    const PutBackState state = putBackState(item);
    const auto putBack = putBackResultText(state);
    HistoryItemValue value;
    value.originalPath = qs(item.originalPath);
    value.fileName = fileNameOf(item.originalPath);
    value.kindLabel = engineText(storedString(item.kind));
    value.resultText =
        putBack ? QCoreApplication::translate("FropHistory", "Put back") : translatedResult(item.outcome);
    value.alarming = !putBack && isAlarmingResult(item.outcome);
    value.canPutBack = state == PutBackState::inTrash;
    value.isPutBack = state == PutBackState::putBack;
    value.matchNote = note ? engineText(*note) : QString();
    value.errorMessage = item.errorMessage ? engineText(*item.errorMessage) : QString();
    value.hasTrashPath = item.trashPath.has_value();
    return value;
}

}  // namespace

struct FropHistoryModel::Private {
    qint64 revision = 0;
    QString folder;
    // A loader handed in (tests); none: the folder is read a few files at a time.
    Loader loader;
    FropHistoryModelSeams seams;
    std::function<bool(const std::string&)> fileBrowser = desktop::showInFileBrowser;
    HistorySidebarModel* sidebar = nullptr;

    // Set by the first load; from then on every new revision loads again,
    // until the model is turned off.
    bool active = false;
    // The number of the newest load; a result carrying another is stale.
    quint64 newestLoad = 0;
    bool loading = false;
    // Set to give up the load still running.
    std::shared_ptr<std::atomic<bool>> loadCancelled;

    // The newest list a load brought (maybe only its first rows), and what
    // is shown of it: the view of the search, which lags the list while a
    // search of a newer list runs.
    std::shared_ptr<const HistoryList> list;
    std::shared_ptr<const HistoryListView> view;
    std::optional<QString> loadError;
    QString query;
    quint64 newestSearch = 0;
    std::shared_ptr<std::atomic<bool>> searchCancelled;

    bool showRevealError = false;
    bool noFileManager = false;
    // Asked of the desktop when a view first shows the command: finding the
    // default file manager reads every desktop entry of the system, which
    // has no place in the window's start.
    std::optional<QString> revealLabel;
    bool puttingBack = false;
    QList<PutBackFailureValue> putBackFailures;
    QString putBackSummary;
    // Written by the put back's worker, read on the GUI thread by a timer
    // while it runs: the worker never reaches this object.
    struct Progress {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
    };
    std::shared_ptr<Progress> progress;
    int shownDone = 0;
    int shownTotal = 0;
    QTimer* progressTimer = nullptr;
    std::optional<host::Uuid> selectedFrop;
    // Whether the entry rule, not the user, chose the selected entry: the
    // whole list that follows a load's first rows may choose again.
    bool selectedByRule = false;
    std::optional<std::string> selectedFile;

    // The selected entry read from its file (`whole`) and as the search
    // leaves it (`shown`), for the list and the index they were read for.
    std::shared_ptr<const HistoryList> readFor;
    std::uint32_t readIndex = 0;
    std::optional<FropHistoryEntry> whole;
    std::string shownFor;  // the needle `shown` was narrowed by
    std::optional<FropHistoryEntry> shown;

    // The values the two selection rules watch, as they were when the rule
    // last ran; a rule runs again only when its value changes (absent: never ran).
    std::shared_ptr<const HistoryListView> watchedView;
    std::optional<std::vector<std::string>> watchedPaths;

    const FropHistoryEntry* selectedEntry() const { return shown ? &*shown : nullptr; }

    // The selected entry as stored, every item of it, whatever a search
    // shows: what a put back acts on.
    const FropHistoryEntry* wholeSelectedEntry() const { return shown && whole ? &*whole : nullptr; }

    const Item* itemOfSelectedEntry(const std::string& path) const {
        const FropHistoryEntry* entry = selectedEntry();
        if (!entry) return nullptr;
        auto found = std::find_if(entry->items.begin(), entry->items.end(),
                                  [&](const Item& i) { return i.originalPath == path; });
        return found == entry->items.end() ? nullptr : &*found;
    }

    const Item* selectedItem() const { return selectedFile ? itemOfSelectedEntry(*selectedFile) : nullptr; }

    // The index of the selected entry in the shown list, when it is shown.
    std::optional<std::uint32_t> selectedIndex() const {
        if (!selectedFrop || !view) return std::nullopt;
        const auto index = view->list->indexOf(*selectedFrop);
        if (!index || view->rowOfEntry[*index] < 0) return std::nullopt;
        return index;
    }

    // Reads the selected entry from its file when it is another than the
    // one read last, and narrows it as the search does.
    void readSelected() {
        const auto index = selectedIndex();
        if (!index) {
            readFor.reset();
            whole.reset();
            shown.reset();
            return;
        }
        if (readFor != view->list || readIndex != *index) {
            readFor = view->list;
            readIndex = *index;
            whole = view->list->wholeEntry(*index);
            shownFor.assign(1, '\x01');  // no needle: narrow again below
        }
        if (shownFor == view->needle) return;
        shownFor = view->needle;
        shown.reset();
        if (!whole) return;
        if (view->needle.empty()) {
            shown = whole;
            return;
        }
        auto narrowed = searchHistory({*whole}, view->needle);
        if (!narrowed.empty()) shown = std::move(narrowed.front());
    }

    void applyFileRule() {
        readSelected();
        std::vector<std::string> paths;
        if (const FropHistoryEntry* entry = selectedEntry())
            for (const Item& item : entry->items) paths.push_back(item.originalPath);
        if (watchedPaths && *watchedPaths == paths) return;
        selectedFile = ruleSelectedFile(selectedFile, paths);
        watchedPaths = std::move(paths);
    }

    // Whether two views keep the same entries, in the same order.
    static bool sameEntries(const HistoryListView& a, const HistoryListView& b) {
        if (a.visible.size() != b.visible.size()) return false;
        if (a.list == b.list) return a.visible == b.visible;
        for (std::size_t n = 0; n < a.visible.size(); ++n)
            if (a.list->entries[a.visible[n]].id != b.list->entries[b.visible[n]].id) return false;
        return true;
    }

    // Shows `shownView` (none: nothing), then re-validates the selection: the
    // entry first, then the item within it. `chooseAgain`: an entry the rule
    // chose may be replaced by the new first one.
    void show(std::shared_ptr<const HistoryListView> shownView, bool chooseAgain = false) {
        view = std::move(shownView);
        sidebar->setView(view);
        const bool changed = !watchedView || !view || !sameEntries(*watchedView, *view);
        if (view && changed) {
            if (chooseAgain && selectedByRule) selectedFrop.reset();
            const auto current = selectedIndex();
            if (!current) {
                const auto previous = selectedFrop;
                selectedFrop = view->visible.empty() ? std::nullopt
                                                     : std::optional(view->list->entries[view->visible.front()].id);
                if (selectedFrop != previous) selectedByRule = true;
            }
            watchedView = view;
        } else if (!view) {
            // Nothing is shown: the rule chooses nothing, and runs again
            // when something is.
            if (watchedView && !watchedView->visible.empty()) selectedFrop.reset();
            watchedView.reset();
        }
        applyFileRule();
    }
};

namespace {

template <typename T>
std::optional<T> copyOf(const T* value) {
    return value ? std::optional<T>(*value) : std::nullopt;
}

}  // namespace

FropHistoryModel::FropHistoryModel(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    d->sidebar = new HistorySidebarModel(this);
}

// Loads and searches still running hold no reference to this object: their
// watchers are its children and go with it, so a late result reaches nobody.
// They are told to stop early.
FropHistoryModel::~FropHistoryModel() {
    if (d->loadCancelled) *d->loadCancelled = true;
    if (d->searchCancelled) *d->searchCancelled = true;
}

// Everything a notification stands for, to tell afterwards which changed.
struct FropHistoryModel::Observed {
    QString state;
    QString loadError;
    QString notice;
    bool loading = false;
    std::shared_ptr<const HistoryListView> view;
    int row = -1;
    std::optional<host::Uuid> frop;
    std::optional<FropHistoryEntry> entry;
    std::optional<std::string> file;
    std::optional<Item> item;
};

FropHistoryModel::Observed FropHistoryModel::observe() const {
    return {state(),         loadError(),     unreadableNotice(),         d->loading,
            d->view,         selectedRow(),   d->selectedFrop,            copyOf(d->selectedEntry()),
            d->selectedFile, copyOf(d->selectedItem())};
}

// Emits the notification of every property whose value differs from
// `before`, once the whole state is consistent again.
void FropHistoryModel::notifyChanges(const Observed& before) {
    const Observed after = observe();
    if (before.state != after.state || before.loadError != after.loadError || before.notice != after.notice)
        emit stateChanged();
    if (before.loading != after.loading) emit loadingChanged();
    if (before.view != after.view) emit visibleChanged();
    // A new view resets the list, whose current row is then bound again.
    if (before.view != after.view || before.row != after.row) emit selectedRowChanged();
    if (before.frop != after.frop || before.entry != after.entry) emit selectedFropChanged();
    if (before.file != after.file || before.item != after.item) emit selectedFileChanged();
}

bool FropHistoryModel::active() const { return d->active; }

void FropHistoryModel::setActive(bool active) {
    if (active == d->active) return;
    if (active) {
        load();
        return;
    }
    const auto before = observe();
    const bool hadQuery = !d->query.isEmpty();
    const bool hadAlert = d->showRevealError;
    const bool hadFailures = !d->putBackFailures.isEmpty() || !d->putBackSummary.isEmpty();
    d->active = false;
    // A load or search still running belongs to the view that has gone: its
    // result is stale.
    ++d->newestLoad;
    ++d->newestSearch;
    if (d->loadCancelled) *d->loadCancelled = true;
    if (d->searchCancelled) *d->searchCancelled = true;
    d->loading = false;
    d->list.reset();
    d->loadError.reset();
    d->query.clear();
    d->showRevealError = false;
    d->putBackFailures.clear();
    d->putBackSummary.clear();
    d->selectedFrop.reset();
    d->selectedByRule = false;
    d->selectedFile.reset();
    d->watchedView.reset();
    d->watchedPaths.reset();
    d->show(nullptr);
    emit activeChanged();
    if (hadQuery) emit queryChanged();
    if (hadAlert) emit showRevealErrorChanged();
    if (hadFailures) emit putBackChanged();
    notifyChanges(before);
}

qint64 FropHistoryModel::revision() const { return d->revision; }

void FropHistoryModel::setRevision(qint64 revision) {
    if (revision == d->revision) return;
    d->revision = revision;
    emit revisionChanged();
    if (d->active) load();
}

QString FropHistoryModel::folder() const { return d->folder; }

void FropHistoryModel::setFolder(const QString& folder) {
    if (folder == d->folder) return;
    d->folder = folder;
    emit folderChanged();
}

QString FropHistoryModel::state() const {
    switch (historyWindowState(d->loadError.has_value(), d->list != nullptr, d->list && d->list->entries.empty())) {
    case HistoryWindowState::loadFailed: return QStringLiteral("loadFailed");
    case HistoryWindowState::loading: return QStringLiteral("loading");
    case HistoryWindowState::empty: return QStringLiteral("empty");
    case HistoryWindowState::list: break;
    }
    return QStringLiteral("list");
}

QString FropHistoryModel::loadError() const { return d->loadError.value_or(QString()); }

QString FropHistoryModel::unreadableNotice() const {
    return d->list ? skarbo::unreadableNotice(d->list->unreadableCount) : QString();
}

bool FropHistoryModel::loading() const { return d->loading; }

QString FropHistoryModel::query() const { return d->query; }

void FropHistoryModel::setQuery(const QString& query) {
    if (query == d->query) return;
    d->query = query;
    emit queryChanged();
    search();
}

// Shows the newest list as the query leaves it: at once when the list is
// short, otherwise when a worker has searched it. Until then the view shown
// before stays; a search overtaken by a newer one is given up.
void FropHistoryModel::search(bool chooseAgain) {
    ++d->newestSearch;
    if (d->searchCancelled) *d->searchCancelled = true;
    d->searchCancelled.reset();
    if (!d->list) return;
    const std::string query = d->query.toStdString();
    const HistoryListView* narrower = d->view && d->view->list == d->list ? d->view.get() : nullptr;
    if (d->list->entries.size() <= d->seams.inlineSearchLimit) {
        auto found = searchList(d->list, query, narrower);
        const auto before = observe();
        d->show(std::make_shared<const HistoryListView>(std::move(*found)), chooseAgain);
        notifyChanges(before);
        emit searched();
        return;
    }
    const quint64 number = d->newestSearch;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    d->searchCancelled = cancelled;
    auto* watcher = new QFutureWatcher<std::shared_ptr<const HistoryListView>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number, chooseAgain] {
        const auto found = watcher->result();
        watcher->deleteLater();
        if (number != d->newestSearch || !found) return;
        d->searchCancelled.reset();
        const auto before = observe();
        d->show(found, chooseAgain);
        notifyChanges(before);
        emit searched();
    });
    // The worker holds the lists it reads, never this object.
    std::shared_ptr<const HistoryListView> narrowerView = narrower ? d->view : nullptr;
    watcher->setFuture(QtConcurrent::run([list = d->list, query, narrowerView, cancelled]() {
        auto found = searchList(list, query, narrowerView.get(), cancelled.get());
        return found ? std::make_shared<const HistoryListView>(std::move(*found))
                     : std::shared_ptr<const HistoryListView>();
    }));
}

QAbstractItemModel* FropHistoryModel::sidebar() const { return d->sidebar; }

QList<HistoryRowValue> FropHistoryModel::sidebarRows() const {
    QList<HistoryRowValue> rows;
    for (int row = 0; row < d->sidebar->rowCount(); ++row) rows.append(d->sidebar->rowValue(row));
    return rows;
}

int FropHistoryModel::selectedRow() const {
    const auto index = d->selectedIndex();
    return index ? d->view->rowOfEntry[*index] : -1;
}

bool FropHistoryModel::hasVisibleEntries() const { return d->view && !d->view->visible.empty(); }

QString FropHistoryModel::fropBeside(int row, int direction) const {
    if (!d->view || direction == 0) return {};
    const auto count = static_cast<qint64>(d->view->rows.size());
    for (qint64 at = static_cast<qint64>(row) + (direction < 0 ? -1 : 1); at >= 0 && at < count;
         at += direction < 0 ? -1 : 1) {
        if (!d->view->isHeader(static_cast<std::size_t>(at)))
            return qs(d->view->entryAt(static_cast<std::size_t>(at)).id.toString());
    }
    return {};
}

bool FropHistoryModel::isDayTitle(int row) const {
    return d->view && row >= 0 && static_cast<std::size_t>(row) < d->view->rows.size() &&
           d->view->isHeader(static_cast<std::size_t>(row));
}

QString FropHistoryModel::selectedFrop() const {
    return d->selectedFrop ? qs(d->selectedFrop->toString()) : QString();
}

void FropHistoryModel::setSelectedFrop(const QString& id) {
    const std::optional<host::Uuid> parsed = id.isEmpty() ? std::nullopt : host::Uuid::fromString(id.toStdString());
    if (parsed == d->selectedFrop) return;
    const auto before = observe();
    d->selectedFrop = parsed;
    d->selectedByRule = false;
    d->applyFileRule();
    notifyChanges(before);
    // What a put back refused belongs to the entry it was made on.
    if (!d->putBackFailures.isEmpty() || !d->putBackSummary.isEmpty()) {
        d->putBackFailures.clear();
        d->putBackSummary.clear();
        emit putBackChanged();
    }
}

HistoryEntryValue FropHistoryModel::selectedEntry() const {
    const FropHistoryEntry* entry = d->selectedEntry();
    if (!entry) return {};
    HistoryEntryValue value;
    value.id = qs(entry->id.toString());
    value.appName = qs(entry->appName);
    value.dateText = withFormat(headerDateText(*entry, QTimeZone::systemTimeZone(), QLocale()), *entry);
    for (const Item& item : entry->items) value.items.append(itemValue(item));
    // Items of the same name are told apart by the folder they came from.
    for (HistoryItemValue& item : value.items) {
        const auto same = std::count_if(value.items.cbegin(), value.items.cend(), [&](const HistoryItemValue& other) {
            return other.fileName == item.fileName;
        });
        if (same > 1) item.folder = folderText(item.originalPath);
    }
    // Put Back All acts on the whole entry, so its count and names come
    // from the entry as stored, not from the rows a search left.
    const FropHistoryEntry* whole = d->wholeSelectedEntry();
    for (const Item& item : (whole ? whole : entry)->items) {
        if (putBackState(item) != PutBackState::inTrash) continue;
        ++value.putBackCount;
        value.putBackNames.append(fileNameOf(item.originalPath));
    }
    return value;
}

QString FropHistoryModel::selectedFile() const { return d->selectedFile ? qs(*d->selectedFile) : QString(); }

void FropHistoryModel::setSelectedFile(const QString& path) {
    const std::optional<std::string> wanted = path.isEmpty() ? std::nullopt : std::optional(path.toStdString());
    if (wanted == d->selectedFile) return;
    const auto before = observe();
    d->selectedFile = wanted;
    notifyChanges(before);
}

HistoryItemValue FropHistoryModel::selectedItem() const {
    const Item* item = d->selectedItem();
    return item ? itemValue(*item) : HistoryItemValue();
}

bool FropHistoryModel::showRevealError() const { return d->showRevealError; }

void FropHistoryModel::setShowRevealError(bool shown) {
    if (shown == d->showRevealError) return;
    d->showRevealError = shown;
    if (!shown) d->noFileManager = false;
    emit showRevealErrorChanged();
}

bool FropHistoryModel::noFileManager() const { return d->noFileManager; }

QString FropHistoryModel::revealLabel() const {
    if (!d->revealLabel) d->revealLabel = desktop::showInFileManagerLabel();
    return *d->revealLabel;
}

void FropHistoryModel::load() {
    if (!d->active) {
        d->active = true;
        emit activeChanged();
    }
    const quint64 number = ++d->newestLoad;
    if (!d->loading) {
        d->loading = true;
        emit loadingChanged();
    }

    // An older load still reading is given up.
    if (d->loadCancelled) *d->loadCancelled = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    d->loadCancelled = cancelled;
    // The first rows are shown only while nothing is: a reload keeps the
    // old list whole until the new one is.
    HistoryListSeams listSeams = d->seams.list;
    if (d->list) listSeams.firstRows = 0;

    // The worker gets copies only: it must not reach this object, which may
    // be gone before it ends.
    auto* watcher = new QFutureWatcher<HistoryLoadResult>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, number](int at) {
        // A newer load started meanwhile: its result is the one to show.
        if (number != d->newestLoad) return;
        take(watcher->resultAt(at));
    });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run([loader = d->loader, folder = d->folder.toStdString(), cancelled,
                                          listSeams](QPromise<HistoryLoadResult>& promise) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        // Each list comes with its view without a search, which is what the
        // window shows most often, made here rather than on the GUI thread.
        const auto publish = [&promise](std::shared_ptr<const HistoryList> list) {
            auto view = searchList(list, {});
            promise.addResult(HistoryLoadResult{list, std::make_shared<const HistoryListView>(std::move(*view)), {}});
            return true;
        };
        try {
            if (loader)
                publish(listOf(loader(folder), zone));
            else
                loadHistoryList(folder, zone, *cancelled, publish, listSeams);
        } catch (const std::exception& error) {
            promise.addResult(HistoryLoadResult{nullptr, nullptr, QString::fromUtf8(error.what())});
        }
    }));
}

// Stores what a load brought: its first rows, its whole list or its error.
void FropHistoryModel::take(const HistoryLoadResult& result) {
    const auto before = observe();
    const bool complete = !result.list || result.list->complete;
    // The whole list after the first rows of the same load: the entry the
    // rule chose among those may give way to the newest of all.
    const bool chooseAgain = result.list && d->list && !d->list->complete;
    if (result.list) {
        d->list = result.list;
        if (complete) d->loadError.reset();
    } else {
        // The old list is kept; the error is what the window shows.
        d->loadError = result.error;
    }
    if (complete) {
        d->loading = false;
        if (d->loadCancelled) d->loadCancelled.reset();
    }
    notifyChanges(before);
    if (result.list) {
        if (host::trimmingWhiteSpaceAndLineBreaks(d->query.toStdString()).empty()) {
            // Any search still running was for an older list.
            ++d->newestSearch;
            if (d->searchCancelled) *d->searchCancelled = true;
            const auto shownBefore = observe();
            d->show(result.view, chooseAgain);
            notifyChanges(shownBefore);
        } else {
            search(chooseAgain);
        }
    }
    if (complete) emit loaded();
}

void FropHistoryModel::copyPath(const QString& originalPath) {
    if (const Item* item = d->itemOfSelectedEntry(originalPath.toStdString()))
        desktop::setClipboardText(qs(item->originalPath));
}

void FropHistoryModel::reveal(const QString& originalPath) {
    const Item* item = d->itemOfSelectedEntry(originalPath.toStdString());
    // Only the very item the frop put in the Trash (its identity, birth time
    // and information file) is shown, not a later file of the same name.
    if (item) {
        if (const auto location = trashLocationHolding(*item)) {
            if (d->fileBrowser(*location)) return;
            // Nothing answered: the alert says so, not that the item is gone.
            d->noFileManager = true;
            d->showRevealError = false;
        }
    }
    setShowRevealError(true);
}

bool FropHistoryModel::puttingBack() const { return d->puttingBack; }

QList<PutBackFailureValue> FropHistoryModel::putBackFailures() const { return d->putBackFailures; }

int FropHistoryModel::putBackDone() const { return d->shownDone; }

int FropHistoryModel::putBackTotal() const { return d->shownTotal; }

QString FropHistoryModel::putBackSummary() const { return d->putBackSummary; }

namespace {

QString putBackSummaryText(const PutBackResult& result) {
    const auto back = static_cast<int>(result.putBack.size());
    const auto total = back + static_cast<int>(result.failures.size());
    if (result.failures.empty())
        return back == 1 ? QCoreApplication::translate("FropHistory", "1 item was put back.")
                         : QCoreApplication::translate("FropHistory", "%1 items were put back.").arg(back);
    return total == 1 ? QCoreApplication::translate("FropHistory", "The item could not be put back.")
                      : QCoreApplication::translate("FropHistory", "%1 of %2 items were put back.").arg(back).arg(total);
}

}  // namespace

void FropHistoryModel::putBack(const QStringList& originalPaths) {
    // The stored entry, never the rows a search left: an empty list means
    // every item of the frop, as the confirmation counted them.
    const FropHistoryEntry* entry = d->wholeSelectedEntry();
    if (!entry || d->puttingBack) return;
    std::vector<std::string> only;
    for (const QString& path : originalPaths) only.push_back(path.toStdString());
    d->puttingBack = true;
    d->putBackFailures.clear();
    d->putBackSummary.clear();
    emit putBackChanged();

    // Progress: the worker counts, a timer shows the count. A put back of
    // hundreds of items takes long enough to need it.
    auto progress = std::make_shared<Private::Progress>();
    d->progress = progress;
    d->shownDone = 0;
    d->shownTotal = 0;
    emit putBackProgressChanged();
    if (!d->progressTimer) {
        d->progressTimer = new QTimer(this);
        d->progressTimer->setInterval(100);
        connect(d->progressTimer, &QTimer::timeout, this, [this] {
            if (!d->progress) return;
            const int done = d->progress->done.load();
            const int total = d->progress->total.load();
            if (done == d->shownDone && total == d->shownTotal) return;
            d->shownDone = done;
            d->shownTotal = total;
            emit putBackProgressChanged();
        });
    }
    d->progressTimer->start();

    // The worker gets copies only, as a load's does.
    const QString fropId = qs(entry->id.toString());
    auto* watcher = new QFutureWatcher<PutBackResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, fropId] {
        const PutBackResult result = watcher->result();
        watcher->deleteLater();
        d->puttingBack = false;
        d->progressTimer->stop();
        d->progress.reset();
        d->shownDone = static_cast<int>(result.putBack.size());
        d->shownTotal = static_cast<int>(result.putBack.size() + result.failures.size());
        emit putBackProgressChanged();
        if (d->active && d->selectedFrop && qs(d->selectedFrop->toString()) == fropId)
            d->putBackSummary = putBackSummaryText(result);
        // Refusals are shown in the view that asked; a view that has gone
        // took them with it.
        if (d->active) {
            for (const auto& failure : result.failures)
                d->putBackFailures.append({qs(failure.path), fileNameOf(failure.path), engineText(failure.reason)});
            if (result.historyError) d->putBackFailures.append({QString(), QString(), engineText(*result.historyError)});
        }
        emit putBackChanged();
        // What the items show is read from the disk, which has changed even
        // when the entry's file could not be saved.
        emit selectedFropChanged();
        emit selectedFileChanged();
        emit putBackFinished(static_cast<int>(result.putBack.size()), fropId);
        if (d->active) load();
    });
    watcher->setFuture(QtConcurrent::run([entry = *entry, only, folder = d->folder.toStdString(), progress]() {
        progress->total = static_cast<int>(PutBack::plan(entry, only).size());
        return PutBack::run(entry, folder.empty() ? FropHistory() : FropHistory(folder), only,
                            [&progress](const std::string&) { ++progress->done; });
    }));
}

void FropHistoryModel::setFileBrowser(std::function<bool(const std::string& path)> show) {
    d->fileBrowser = std::move(show);
}

void FropHistoryModel::setLoader(Loader loader) { d->loader = std::move(loader); }

void FropHistoryModel::setSeams(const FropHistoryModelSeams& seams) { d->seams = seams; }

}  // namespace skarbo
