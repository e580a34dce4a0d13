#include "workspace/workspace.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include "host/system/environment.h"
#include "host/fs/paths.h"
#include "frop/app_in_use.h"
#include "frop/frop_history.h"
#include "frop/frop_notice.h"
#include "translation/engine_text.h"

namespace skarbo {

// The scanner is built by the first worker that needs it: resolving the home
// folder and this program's bundle reads the file system, which the GUI
// thread never does. Once built it is immutable and shared by every task.
// The catalogue cache lives as long as the workspace: the application list
// and every scan read installed bundles through it, so a bundle's property
// list and signature are read once until the bundle changes. It locks
// itself, so the tasks share it as they share the scanner.
struct Workspace::Scanner {
    std::string home;
    std::string ownBundle;
    std::optional<std::vector<std::string>> applicationRoots;
    std::once_flag once;
    std::optional<UninstallScanner> value;
    CatalogueCache cache;

    const UninstallScanner& get() {
        std::call_once(once, [this] {
            UninstallScanner scanner(home.empty() ? host::homeFolder() : home,
                                     ownBundle.empty() ? host::ownBundleLocation() : ownBundle);
            value.emplace(applicationRoots ? scanner.withApplicationRoots(*applicationRoots) : std::move(scanner));
        });
        return *value;
    }
};

struct Workspace::ScanTask {
    std::stop_source stop;
};

struct Workspace::ScanOutcome {
    std::optional<UninstallReview> review;
    std::optional<std::string> error;
};

// What a frop takes with it when it starts; the selection and the review may
// change afterwards, the frop does not.
struct Workspace::FropRequest {
    std::vector<ReviewItem> items;
    UninstallReview review;
    bool playSound = false;
};

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Views hand over either a path or a file URL (drops and dialogs speak in URLs).
std::string pathOf(const QString& url) {
    if (url.startsWith(QLatin1String("file:"))) return QUrl(url).toLocalFile().toStdString();
    return url.toStdString();
}

// Every piece of work gets a thread of its own, so that cancelled scans that
// have not reached a checkpoint yet never hold up the newest scan or a frop.
constexpr int kMaxWorkers = 32;

}  // namespace

Workspace::Workspace(QObject* parent) : Workspace(WorkspaceSetup{}, parent) {}

Workspace::Workspace(WorkspaceSetup setup, QObject* parent)
    : QObject(parent),
      scanner_(std::make_shared<Scanner>()),
      listFunction_(std::move(setup.listApps)),
      scanFunction_(std::move(setup.scan)),
      moveToTrash_(std::move(setup.moveToTrash)),
      sound_(new FropSound(std::move(setup.soundLoader), this)),
      ownWorkers_(setup.workers ? nullptr : std::make_unique<QThreadPool>()),
      workers_(setup.workers ? setup.workers : ownWorkers_.get()) {
    scanner_->home = std::move(setup.home);
    scanner_->ownBundle = std::move(setup.ownBundle);
    scanner_->applicationRoots = std::move(setup.applicationRoots);
    // The functions hold the scanner, and with it the cache, for as long as
    // a task may run them.
    if (!listFunction_) {
        listFunction_ = [scanner = scanner_](const UninstallScanner& configured) {
            return configured.installedApps(&scanner->cache);
        };
    }
    if (!scanFunction_) {
        scanFunction_ = [scanner = scanner_](const UninstallScanner& configured, const std::string& url,
                                             std::stop_token stop) {
            return configured.scan(url, scanner->cache, std::move(stop));
        };
    }
    if (!moveToTrash_) {
        moveToTrash_ = [](const std::vector<ReviewItem>& items, const InstalledApp& app) {
            return AppTrash::move(items, app, FropHistory());
        };
    }
    if (ownWorkers_) ownWorkers_->setMaxThreadCount(kMaxWorkers);
}

Workspace::~Workspace() {
    cancelScan();
    // Workers post their results to this object; none may still be running
    // when it goes.
    workers_->waitForDone();
}

void Workspace::setApplicationChooser(std::shared_ptr<ApplicationChooser> chooser) { chooser_ = std::move(chooser); }

template <typename Work, typename Apply>
void Workspace::runInBackground(Work work, Apply apply) {
    QPointer<Workspace> self(this);
    workers_->start([self, work, apply]() mutable {
        auto result = work();
        // The destructor waits for this thread, so the workspace is alive
        // here; it may be gone by the time the GUI thread gets to the call.
        QMetaObject::invokeMethod(
            self.data(),
            [self, apply, result = std::move(result)]() mutable {
                if (self) apply(*self, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

// ---------------------------------------------------------------------------
// Application list

void Workspace::refreshApps() {
    if (isLoadingApps_) return;
    setIsLoadingApps(true);
    runInBackground(
        [scanner = scanner_, list = listFunction_] {
            auto apps = list(scanner->get());
            // Reading the list can take a while: an application whose bundle
            // vanished or changed since it was read is left out. Checked here,
            // just before publishing, because the GUI thread does no file
            // system work.
            std::erase_if(apps, [](const InstalledApp& app) {
                const auto stamp = FileStamp::capture(app.url);
                return !stamp || *stamp != app.stamp;
            });
            return apps;
        },
        [](Workspace& workspace, std::vector<InstalledApp> apps) { workspace.finishRefresh(std::move(apps)); });
}

void Workspace::finishRefresh(std::vector<InstalledApp> apps) {
    writeApps(std::move(apps));
    setIsLoadingApps(false);
}

// ---------------------------------------------------------------------------
// Picker

void Workspace::openPicker() {
    if (isFropStarted() || pickerOpen_ || !chooser_) return;
    pickerOpen_ = true;
    QPointer<Workspace> self(this);
    const auto chooser = chooser_;  // stays alive even if replaced from inside choose()
    ChooserSettings settings;
    const std::string home = scanner_->home.empty() ? host::homeFolder() : scanner_->home;
    settings.fallbackFolders = {host::appending(home, "Applications"), home};
    chooser->choose(settings, [self](std::optional<std::string> chosen) {
        if (self) self->finishPicker(std::move(chosen));
    });
}

void Workspace::finishPicker(std::optional<std::string> chosen) {
    pickerOpen_ = false;
    if (chosen) scan(text(*chosen));
}

// ---------------------------------------------------------------------------
// Scanning

void Workspace::cancelScan() {
    // The handle is kept: cancelling twice is harmless.
    if (scanTask_) scanTask_->stop.request_stop();
}

void Workspace::scan(const QString& url) {
    if (isFropStarted()) return;
    cancelScan();

    // A second scan while one runs keeps the review held by the first.
    if (review_) heldReview_ = HeldReview{*review_, selection_, failures_, completed_};
    writeReview(std::nullopt);
    setSelection({});
    setNotice(std::nullopt);
    writeCompleted(std::nullopt);
    setFailures({});

    // The scanner gets the location as given; the window shows it standardized.
    const std::string path = pathOf(url);
    setScanningUrl(host::standardize(path));

    auto task = std::make_shared<ScanTask>();
    scanTask_ = task;
    runInBackground(
        [scanner = scanner_, scanFunction = scanFunction_, path, stop = task->stop.get_token()]() -> ScanOutcome {
            try {
                return {scanFunction(scanner->get(), path, stop), std::nullopt};
            } catch (const UninstallError& error) {
                return {std::nullopt, error.message()};
            } catch (const ScanCancelled&) {
                return {};
            } catch (const std::exception& error) {
                // Not one of the scanner's refusals, but the user still
                // learns why there is no review.
                return {std::nullopt, std::string(error.what())};
            }
        },
        [task](Workspace& workspace, ScanOutcome outcome) { workspace.finishScan(task, std::move(outcome)); });
}

void Workspace::finishScan(const std::shared_ptr<ScanTask>& task, ScanOutcome outcome) {
    // A cancelled scan leaves no trace, whatever it produced.
    if (task->stop.stop_requested()) return;
    setScanningUrl(std::nullopt);
    auto held = std::exchange(heldReview_, std::nullopt);
    if (outcome.review) {
        auto selection = initialSelection(*outcome.review);
        writeReview(std::move(outcome.review));
        setSelection(std::move(selection));
    } else if (outcome.error) {
        if (held) {
            writeReview(std::move(held->review));
            writeCompleted(std::move(held->completed));
            setFailures(std::move(held->failures));
            setSelection(std::move(held->selection));
        }
        setNotice(std::move(outcome.error));
    }
}

void Workspace::dismissReview() {
    if (isFropStarted()) return;
    cancelScan();
    heldReview_.reset();
    setScanningUrl(std::nullopt);
    writeReview(std::nullopt);
    writeCompleted(std::nullopt);
    setNotice(std::nullopt);
    setFailures({});
    setSelection({});
}

// ---------------------------------------------------------------------------
// Frop

void Workspace::frop(bool playSound) {
    if (isFropStarted() || !review_) return;
    auto items = selectedItems();
    if (items.empty()) return;

    auto request = std::make_shared<FropRequest>(FropRequest{std::move(items), *review_, playSound});
    pendingFrop_ = request;
    // Listing the running processes reads /proc, so it happens on a worker;
    // the frop goes on (or is refused) when the answer is back.
    runInBackground(
        [request] { return isApplicationInUse(request->review.app); },
        [request](Workspace& workspace, const host::Result<bool>& running) { workspace.startFrop(request, running); });
}

void Workspace::startFrop(const std::shared_ptr<FropRequest>& request, const host::Result<bool>& running) {
    pendingFrop_.reset();
    // Whether it runs cannot be told: that refuses the frop as well.
    if (!running || *running) {
        setNotice(running ? runningApplicationNotice(request->review.app.name) : running.error().message);
        return;
    }
    setIsFropping(true);
    setNotice(std::nullopt);
    setFailures({});
    // Not cancellable: once items start moving, the journal and the window
    // must learn how every one of them ended.
    runInBackground([request, move = moveToTrash_] { return move(request->items, request->review.app); },
                    [request](Workspace& workspace, TrashResult result) { workspace.finishFrop(request, result); });
}

void Workspace::finishFrop(const std::shared_ptr<FropRequest>& request, const TrashResult& result) {
    FropOutcome outcome = fropOutcome(result, request->review);

    setIsFropping(false);
    ++historyRevision_;
    emit historyRevisionChanged();
    if (outcome.pulse) {
        ++fropPulse_;
        emit fropPulseChanged();
        if (request->playSound) sound_->play();
    }

    if (outcome.complete) {
        writeCompleted(std::move(outcome.completion));
        writeReview(std::nullopt);
        setSelection({});
    } else {
        writeReview(std::move(outcome.review));
        // The user may have changed the selection during the frop; only the
        // moved items leave it.
        for (const auto& url : outcome.deselected) selection_.erase(url);
        selectionEdited();
        setFailures(std::move(outcome.failures));
        setNotice(std::move(outcome.notice));
    }

    if (outcome.removesApplication) {
        // A refresh may have replaced the list meanwhile; this applies to
        // whatever it holds now.
        writeApps(withoutApplication(std::move(apps_), request->review.app.url));
    }
}

void Workspace::undoFrop() {
    if (isFropStarted() || !completed_ || !completed_->historyId) return;
    const Completion undone = *completed_;
    isPuttingBack_ = true;
    emit isPuttingBackChanged();
    runInBackground(
        [id = *undone.historyId] {
            // The entry is read again from the history by its id: the put
            // back acts on what the store holds, as the History's does.
            FropHistoryEntry entry;
            entry.id = id;
            return PutBack::run(entry, FropHistory());
        },
        [undone](Workspace& workspace, PutBackResult result) { workspace.finishUndo(undone, result); });
}

void Workspace::notePutBack(const QString& fropId, int count) {
    if (!completed_ || !completed_->historyId || count <= 0) return;
    if (QString::fromStdString(completed_->historyId->toString()) != fropId) return;
    completed_->putBackCount = std::min(completed_->count, completed_->putBackCount + count);
    emit completedChanged();
}

void Workspace::finishUndo(const Completion& undone, const PutBackResult& result) {
    isPuttingBack_ = false;
    emit isPuttingBackChanged();
    ++historyRevision_;
    emit historyRevisionChanged();
    if (result.putBack.empty()) {
        // Nothing moved: the completion stays, with what refused.
        setNotice(undoNotice(result));
        return;
    }
    refreshApps();
    const auto notice = undoNotice(result);
    if (!notice) {
        // Everything is back: the application is reviewed again, as it was
        // before the frop.
        scan(text(undone.appUrl));
        return;
    }
    writeCompleted(std::nullopt);
    setNotice(notice);
}

// ---------------------------------------------------------------------------
// Selection and derived values

void Workspace::setSelection(std::set<std::string> selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    selectionEdited();
}

void Workspace::setItemSelected(const QString& url, bool selected) {
    const std::string path = url.toStdString();
    if (selected)
        selection_.insert(path);
    else
        selection_.erase(path);
    selectionEdited();
}

void Workspace::selectionEdited() {
    emit selectionChanged();
    emit selectedItemsChanged();
}

std::vector<ReviewItem> Workspace::selectedItems() const { return skarbo::selectedItems(review_, selection_); }

std::optional<std::string> Workspace::activeUrl() const { return skarbo::activeUrl(scanningUrl_, review_); }

// ---------------------------------------------------------------------------
// Writes

void Workspace::setIsLoadingApps(bool value) {
    if (value == isLoadingApps_) return;
    isLoadingApps_ = value;
    emit isLoadingAppsChanged();
}

void Workspace::setIsFropping(bool value) {
    if (value == isFropping_) return;
    isFropping_ = value;
    emit isFroppingChanged();
}

void Workspace::setScanningUrl(std::optional<std::string> value) {
    if (value == scanningUrl_) return;
    scanningUrl_ = std::move(value);
    emit scanningURLChanged();
    emit activeURLChanged();
}

void Workspace::setNotice(std::optional<std::string> value) {
    if (value == notice_) return;
    notice_ = std::move(value);
    emit noticeChanged();
}

void Workspace::setFailures(std::map<std::string, std::string> value) {
    if (value == failures_) return;
    failures_ = std::move(value);
    emit failuresChanged();
}

void Workspace::writeApps(std::vector<InstalledApp> value) {
    apps_ = std::move(value);
    appValues_.reset();
    emit appsChanged();
}

void Workspace::writeReview(std::optional<UninstallReview> value) {
    review_ = std::move(value);
    emit reviewChanged();
    emit selectedItemsChanged();
    emit activeURLChanged();
}

void Workspace::writeCompleted(std::optional<Completion> value) {
    completed_ = std::move(value);
    emit completedChanged();
}

// ---------------------------------------------------------------------------
// The state as the views read it

QList<InstalledAppValue> Workspace::qmlApps() const {
    // Converted once per list: every binding that reads the list (the
    // sidebar reads it several times per change) shares the one copy.
    if (!appValues_) appValues_ = installedAppList(apps_);
    return *appValues_;
}

QString Workspace::qmlScanningUrl() const { return scanningUrl_ ? text(*scanningUrl_) : QString(); }

QVariant Workspace::qmlReview() const {
    return review_ ? QVariant::fromValue(ReviewValue::from(*review_)) : QVariant();
}

QVariant Workspace::qmlCompleted() const {
    return completed_ ? QVariant::fromValue(CompletionValue::from(*completed_)) : QVariant();
}

// The notice and the failures are the engine's English; the window shows
// them in the user's language.
QString Workspace::qmlNotice() const { return notice_ ? engineText(*notice_) : QString(); }

QVariantMap Workspace::qmlFailures() const {
    QVariantMap map;
    for (const auto& [url, reason] : failures_) map.insert(text(url), engineText(reason));
    return map;
}

QStringList Workspace::qmlSelection() const {
    QStringList list;
    list.reserve(static_cast<qsizetype>(selection_.size()));
    for (const auto& url : selection_) list.append(text(url));
    return list;
}

void Workspace::setQmlSelection(const QStringList& selection) {
    std::set<std::string> urls;
    for (const auto& url : selection) urls.insert(url.toStdString());
    setSelection(std::move(urls));
}

QList<ReviewItemValue> Workspace::qmlSelectedItems() const { return reviewItemList(selectedItems()); }

QString Workspace::qmlActiveUrl() const {
    const auto url = activeUrl();
    return url ? text(*url) : QString();
}

}  // namespace skarbo
