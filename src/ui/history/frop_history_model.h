#pragma once
// The state behind the History window: loads the history on a worker each
// time the revision changes, keeps the newest load only, and exposes what
// the window draws (sidebar rows, the selected entry and item) as plain QML
// values. Everything here lives on the GUI thread; only the load runs
// elsewhere, and only its result comes back.
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frop/frop_history.h"

namespace skarbo {

class FropHistoryModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The workspace's history revision; each new value starts a new load.
    Q_PROPERTY(qint64 revision READ revision WRITE setRevision NOTIFY revisionChanged)
    // The folder read; empty means the user's history folder. Set before the
    // first load (tests point it at a fixture).
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)

    // "loadFailed", "loading", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    // The failed load's message, shown verbatim; empty otherwise.
    Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
    // The unreadable-entries notice line; empty when every file was read.
    Q_PROPERTY(QString unreadableNotice READ unreadableNotice NOTIFY stateChanged)
    // True while a load is running (the first one, or a reload).
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

    // The search field's text, as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The sidebar, top to bottom: a header row {"header": true, "title"} before
    // each day's rows {"header": false, "id", "appName", "timeText", "toolTip"}.
    Q_PROPERTY(QVariantList sidebarRows READ sidebarRows NOTIFY visibleChanged)
    // Whether the search left any entry.
    Q_PROPERTY(bool hasVisibleEntries READ hasVisibleEntries NOTIFY visibleChanged)

    // The selected entry's id (upper-case UUID text); empty for none.
    Q_PROPERTY(QString selectedFrop READ selectedFrop WRITE setSelectedFrop NOTIFY selectedFropChanged)
    // The selected entry as it is visible (during a search, only its matching
    // items); empty map for none. Keys: "id", "appName", "dateText", "items":
    // a list of {"originalPath", "fileName", "kindLabel", "resultText",
    // "alarming", "matchNote", "errorMessage", "hasTrashPath"}.
    Q_PROPERTY(QVariantMap selectedEntry READ selectedEntry NOTIFY selectedFropChanged)
    // The selected item's original path; empty for none.
    Q_PROPERTY(QString selectedFile READ selectedFile WRITE setSelectedFile NOTIFY selectedFileChanged)
    // The selected item (same keys as an element of selectedEntry.items);
    // empty map for none.
    Q_PROPERTY(QVariantMap selectedItem READ selectedItem NOTIFY selectedFileChanged)

    // True while items are being put back from the Trash.
    Q_PROPERTY(bool puttingBack READ puttingBack NOTIFY putBackChanged)
    // The items the last put back refused, each {"originalPath", "fileName",
    // "reason"}; cleared when the next one starts.
    Q_PROPERTY(QVariantList putBackFailures READ putBackFailures NOTIFY putBackChanged)

    // Whether the "Trash Item Unavailable" alert is up.
    Q_PROPERTY(bool showRevealError READ showRevealError WRITE setShowRevealError NOTIFY showRevealErrorChanged)

public:
    explicit FropHistoryModel(QObject* parent = nullptr);
    ~FropHistoryModel() override;

    qint64 revision() const;
    void setRevision(qint64 revision);
    QString folder() const;
    void setFolder(const QString& folder);

    QString state() const;
    QString loadError() const;
    QString unreadableNotice() const;
    bool loading() const;

    QString query() const;
    void setQuery(const QString& query);
    QVariantList sidebarRows() const;
    bool hasVisibleEntries() const;

    QString selectedFrop() const;
    void setSelectedFrop(const QString& id);
    QVariantMap selectedEntry() const;
    QString selectedFile() const;
    void setSelectedFile(const QString& path);
    QVariantMap selectedItem() const;

    bool showRevealError() const;
    void setShowRevealError(bool shown);

    bool puttingBack() const;
    QVariantList putBackFailures() const;

    // Starts a load now. Called once the QML object is complete and on every
    // change of revision after that; C++ callers without QML call it themselves.
    Q_INVOKABLE void load();
    // Puts the item's original path (never its Trash path) on the clipboard.
    Q_INVOKABLE void copyPath(const QString& originalPath);
    // Shows the selected entry's item in the file browser when what sits at
    // its recorded Trash path is the very thing that was moved there;
    // otherwise raises the alert.
    Q_INVOKABLE void reveal(const QString& originalPath);
    // Puts back from the Trash the items of the selected entry whose
    // original paths are given, or every item of it still in the Trash when
    // none is, on a worker; the history reloads when it is done.
    Q_INVOKABLE void putBack(const QStringList& originalPaths = {});

    // The file browser reveal() asks; the desktop's by default. Tests put a
    // recorder here.
    void setFileBrowser(std::function<bool(const std::string& path)> show);

    // What a load runs on the worker, given the folder (empty for the
    // user's): FropHistory's load by default. It may throw; the message of a
    // std::exception becomes loadError. Tests put a slow or failing one here.
    using Loader = std::function<FropHistory::Snapshot(const std::string& folder)>;
    void setLoader(Loader loader);

    void classBegin() override;
    void componentComplete() override;

signals:
    void revisionChanged();
    void folderChanged();
    void stateChanged();
    void loadingChanged();
    void queryChanged();
    void visibleChanged();
    void selectedFropChanged();
    void selectedFileChanged();
    void showRevealErrorChanged();
    // A load's result was stored (or, for a failed load, its error).
    void loaded();
    void putBackChanged();
    // A put back ended; `count` items went back (the application list may
    // have changed).
    void putBackFinished(int count);

private:
    struct Private;
    struct Observed;
    Observed observe() const;
    void notifyChanges(const Observed& before);

    std::unique_ptr<Private> d;
};

}  // namespace skarbo
