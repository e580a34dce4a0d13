#pragma once
// The one controller behind the main window: the installed applications,
// the scan in progress, the review and its selection, the outcome of the
// last frop. It lives on the GUI thread; every operation is called and
// returns there, and every field is written there. Listing, scanning and
// moving run on worker threads that only ever see copies of what they need,
// and hand their results back to the GUI thread through queued calls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "engine/records.h"
#include "engine/uninstall_scanner.h"
#include "frop/app_trash.h"
#include "host/error/result.h"
#include "workspace/application_chooser.h"
#include "workspace/frop_sound.h"
#include "workspace/view_values.h"
#include "workspace/workspace_rules.h"

namespace skarbo {

// Lists the installed applications on a worker thread.
using ListFunction = std::function<std::vector<InstalledApp>(const UninstallScanner& scanner)>;
// Runs one scan on a worker thread; the same contract as UninstallScanner::scan.
using ScanFunction =
    std::function<UninstallReview(const UninstallScanner& scanner, const std::string& url, std::stop_token stop)>;
// Carries out one frop on a worker thread; the same contract as AppTrash::move
// with the user's history folder.
using TrashMover = std::function<TrashResult(const std::vector<ReviewItem>& items, const InstalledApp& app)>;

// What a workspace works with. Every empty field means the real thing; tests
// replace some of them.
struct WorkspaceSetup {
    std::string home;       // this user's home folder
    std::string ownBundle;  // this program's own bundle
    // Folders the application list is read from, and a scan's items are
    // checked against: "/Applications" and ~/Applications.
    std::optional<std::vector<std::string>> applicationRoots;
    // Replaces the listing itself; `applicationRoots` then only reaches scans.
    ListFunction listApps;
    ScanFunction scan;
    TrashMover moveToTrash;
    FropPlayerLoader soundLoader;
    // The threads background work runs on; the workspace's own when null.
    // A test that owns the pool can wait for every result to be posted.
    QThreadPool* workers = nullptr;
};

class Workspace : public QObject {
    Q_OBJECT
    // The views are handed the program's one workspace; they never make one.
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the one workspace and hands it to its windows.")
    Q_PROPERTY(QList<skarbo::InstalledAppValue> apps READ qmlApps NOTIFY appsChanged)
    Q_PROPERTY(bool isLoadingApps READ isLoadingApps NOTIFY isLoadingAppsChanged)
    Q_PROPERTY(bool isFropping READ isFropping NOTIFY isFroppingChanged)
    // True while Undo puts the last frop back.
    Q_PROPERTY(bool isPuttingBack READ isPuttingBack NOTIFY isPuttingBackChanged)
    Q_PROPERTY(qint64 fropPulse READ fropPulse NOTIFY fropPulseChanged)
    Q_PROPERTY(qint64 historyRevision READ historyRevision NOTIFY historyRevisionChanged)
    Q_PROPERTY(QString scanningURL READ qmlScanningUrl NOTIFY scanningURLChanged)
    // A ReviewValue, or null (undefined in a view) when there is none.
    Q_PROPERTY(QVariant review READ qmlReview NOTIFY reviewChanged)
    // A CompletionValue, or null when there is none.
    Q_PROPERTY(QVariant completed READ qmlCompleted NOTIFY completedChanged)
    Q_PROPERTY(QString notice READ qmlNotice NOTIFY noticeChanged)
    Q_PROPERTY(QVariantMap failures READ qmlFailures NOTIFY failuresChanged)
    Q_PROPERTY(QStringList selection READ qmlSelection WRITE setQmlSelection NOTIFY selectionChanged)
    Q_PROPERTY(QList<skarbo::ReviewItemValue> selectedItems READ qmlSelectedItems NOTIFY selectedItemsChanged)
    Q_PROPERTY(QString activeURL READ qmlActiveUrl NOTIFY activeURLChanged)
    Q_PROPERTY(skarbo::FropSound* sound READ sound CONSTANT)

public:
    using Completion = WorkspaceCompletion;

    explicit Workspace(QObject* parent = nullptr);
    explicit Workspace(WorkspaceSetup setup, QObject* parent = nullptr);
    // Cancels the scan in progress and waits for the work still running: a
    // listing or a frop always runs to its end.
    ~Workspace() override;

    // The panel that openPicker() shows; without one, openPicker() does nothing.
    void setApplicationChooser(std::shared_ptr<ApplicationChooser> chooser);

    // Operations. Each returns at once; results arrive through the state.
    Q_INVOKABLE void refreshApps();
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void scan(const QString& url);
    Q_INVOKABLE void dismissReview();
    Q_INVOKABLE void frop(bool playSound);
    // Puts the completed frop back from the Trash through its history entry,
    // with the History's put back and its checks; the application is scanned
    // again when it came back, and what could not be put back is the notice.
    Q_INVOKABLE void undoFrop();
    // Items of the frop whose history entry is `fropId` were put back
    // elsewhere (the History window): the completion of that frop, when it
    // is the one shown, counts them, and says so once all are back.
    Q_INVOKABLE void notePutBack(const QString& fropId, int count);
    // Adds the URL to the selection or takes it out.
    Q_INVOKABLE void setItemSelected(const QString& url, bool selected);

    // The state, as plain values.
    const std::vector<InstalledApp>& apps() const { return apps_; }
    bool isLoadingApps() const { return isLoadingApps_; }
    bool isFropping() const { return isFropping_; }
    bool isPuttingBack() const { return isPuttingBack_; }
    qint64 fropPulse() const { return fropPulse_; }
    qint64 historyRevision() const { return historyRevision_; }
    const std::optional<std::string>& scanningUrl() const { return scanningUrl_; }
    const std::optional<UninstallReview>& review() const { return review_; }
    const std::optional<Completion>& completed() const { return completed_; }
    const std::optional<std::string>& notice() const { return notice_; }
    const std::map<std::string, std::string>& failures() const { return failures_; }
    const std::set<std::string>& selection() const { return selection_; }
    void setSelection(std::set<std::string> selection);
    std::vector<ReviewItem> selectedItems() const;
    std::optional<std::string> activeUrl() const;
    bool isPickerOpen() const { return pickerOpen_; }
    FropSound* sound() const { return sound_; }

    // The state as the views read it.
    QList<InstalledAppValue> qmlApps() const;
    QString qmlScanningUrl() const;
    QVariant qmlReview() const;
    QVariant qmlCompleted() const;
    QString qmlNotice() const;
    QVariantMap qmlFailures() const;
    QStringList qmlSelection() const;
    void setQmlSelection(const QStringList& selection);
    QList<ReviewItemValue> qmlSelectedItems() const;
    QString qmlActiveUrl() const;

signals:
    void appsChanged();
    void isLoadingAppsChanged();
    void isFroppingChanged();
    void isPuttingBackChanged();
    void fropPulseChanged();
    void historyRevisionChanged();
    void scanningURLChanged();
    void reviewChanged();
    void completedChanged();
    void noticeChanged();
    void failuresChanged();
    void selectionChanged();
    // Derived values: announced whenever one of the fields they are computed
    // from is announced.
    void selectedItemsChanged();
    void activeURLChanged();

private:
    struct Scanner;
    struct ScanTask;
    struct ScanOutcome;
    struct FropRequest;

    // Runs `work` on a worker thread, then `apply` with its result on the GUI
    // thread, unless the workspace has gone by then.
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);

    void finishRefresh(std::vector<InstalledApp> apps);
    void finishScan(const std::shared_ptr<ScanTask>& task, ScanOutcome outcome);
    void finishPicker(std::optional<std::string> chosen);
    void startFrop(const std::shared_ptr<FropRequest>& request, const host::Result<bool>& running);
    void finishFrop(const std::shared_ptr<FropRequest>& request, const TrashResult& result);
    void finishUndo(const Completion& undone, const PutBackResult& result);
    void cancelScan();
    // An undo counts as a frop: nothing else may change the review meanwhile.
    bool isFropStarted() const { return isFropping_ || pendingFrop_ != nullptr || isPuttingBack_; }

    // Writes that announce a change only when the value differs.
    void setIsLoadingApps(bool value);
    void setIsFropping(bool value);
    void setScanningUrl(std::optional<std::string> value);
    void setNotice(std::optional<std::string> value);
    void setFailures(std::map<std::string, std::string> value);
    // Writes that always announce.
    void writeApps(std::vector<InstalledApp> value);
    void writeReview(std::optional<UninstallReview> value);
    void writeCompleted(std::optional<Completion> value);
    void selectionEdited();

    std::shared_ptr<Scanner> scanner_;
    ListFunction listFunction_;
    ScanFunction scanFunction_;
    TrashMover moveToTrash_;
    FropSound* sound_;
    std::shared_ptr<ApplicationChooser> chooser_;

    std::shared_ptr<ScanTask> scanTask_;
    bool pickerOpen_ = false;
    // A frop whose running-application check is under way. Until it is
    // answered the frop counts as started: no scan, dismissal, panel or
    // second frop gets in between.
    std::shared_ptr<FropRequest> pendingFrop_;

    std::vector<InstalledApp> apps_;
    // apps_ as the views read it, made on the first read after a change.
    mutable std::optional<QList<InstalledAppValue>> appValues_;
    bool isLoadingApps_ = false;
    bool isFropping_ = false;
    bool isPuttingBack_ = false;
    qint64 fropPulse_ = 0;
    qint64 historyRevision_ = 0;
    std::optional<std::string> scanningUrl_;
    std::optional<UninstallReview> review_;
    std::optional<Completion> completed_;
    std::optional<std::string> notice_;
    std::map<std::string, std::string> failures_;
    std::set<std::string> selection_;

    // The review on screen when a scan began, with what the user had done
    // to it. A scan that is refused puts it back rather than leaving the
    // user with nothing; a review from the scan, or a dismissal, drops it.
    struct HeldReview {
        UninstallReview review;
        std::set<std::string> selection;
        std::map<std::string, std::string> failures;
        std::optional<Completion> completed;
    };
    std::optional<HeldReview> heldReview_;

    std::unique_ptr<QThreadPool> ownWorkers_;
    QThreadPool* workers_;
};

}  // namespace skarbo
