#pragma once
// The state behind the History window: loads the history on a worker each
// time the revision changes while a window shows it, keeps the newest load
// only, and exposes what the window draws (the sidebar's rows as a list
// model, the selected entry and item as QML values). Everything here lives
// on the GUI thread; loads and searches of a long history run elsewhere, and
// only their results come back, each replacing what was shown.
//
// A long history is held compact (history_list.h): the entry shown in the
// detail is read again from its file when it is selected. The first load
// shows the first rows it reads (the files written last) while it reads the
// others; a search of a long history runs on a worker, and a search that a
// newer one overtook is given up.
#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frop/frop_history.h"
#include "history_list.h"
#include "history_values.h"

namespace skarbo {

class HistorySidebarModel;
struct HistoryLoadResult;

// For tests and benchmarks: how soon the first rows are shown, and up to how
// many entries a search is made at once on the GUI thread (a search of a
// few thousand prepared keys takes well under a millisecond; a larger one
// goes to a worker).
struct FropHistoryModelSeams {
    HistoryListSeams list;
    std::size_t inlineSearchLimit = 5000;
};

class FropHistoryModel : public QObject {
    Q_OBJECT
    // The program makes one and hands it to the History window, whose view
    // turns it on while it is shown.
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the history model and hands it to the History window.")

    // Whether a view shows the history. Turning it on starts afresh, as a
    // window that opens does: a new load, no search, no selection. Turning it
    // off forgets the loaded history, the search and the selection, and the
    // result of a load still running.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The workspace's history revision; each new value starts a new load
    // while the model is active.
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
    // The sidebar, top to bottom: a title row before each day's entry rows,
    // with the roles "header", "title", "fropId", "appName", "timeText" and
    // "toolTip" (the fields of HistoryRowValue).
    Q_PROPERTY(QAbstractItemModel* sidebar READ sidebar CONSTANT)
    // The sidebar row of the selected entry; -1 for none.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    // Whether the search left any entry.
    Q_PROPERTY(bool hasVisibleEntries READ hasVisibleEntries NOTIFY visibleChanged)

    // The selected entry's id (upper-case UUID text); empty for none.
    Q_PROPERTY(QString selectedFrop READ selectedFrop WRITE setSelectedFrop NOTIFY selectedFropChanged)
    // The selected entry as it is visible (during a search, only its matching
    // items); an empty id for none.
    Q_PROPERTY(skarbo::HistoryEntryValue selectedEntry READ selectedEntry NOTIFY selectedFropChanged)
    // The selected item's original path; empty for none.
    Q_PROPERTY(QString selectedFile READ selectedFile WRITE setSelectedFile NOTIFY selectedFileChanged)
    // The selected item; an empty original path for none.
    Q_PROPERTY(skarbo::HistoryItemValue selectedItem READ selectedItem NOTIFY selectedFileChanged)

    // True while items are being put back from the Trash.
    Q_PROPERTY(bool puttingBack READ puttingBack NOTIFY putBackChanged)
    // The items the last put back refused; cleared when the next one starts.
    Q_PROPERTY(QList<skarbo::PutBackFailureValue> putBackFailures READ putBackFailures NOTIFY putBackChanged)
    // While a put back runs: the items it has put back so far, and how many
    // it means to (0 until that is known).
    Q_PROPERTY(int putBackDone READ putBackDone NOTIFY putBackProgressChanged)
    Q_PROPERTY(int putBackTotal READ putBackTotal NOTIFY putBackProgressChanged)
    // What the last put back of the selected entry did, in a sentence;
    // empty before one and once another entry is selected.
    Q_PROPERTY(QString putBackSummary READ putBackSummary NOTIFY putBackChanged)

    // Whether the "Trash Item Unavailable" alert is up.
    Q_PROPERTY(bool showRevealError READ showRevealError WRITE setShowRevealError NOTIFY showRevealErrorChanged)
    // Whether the alert says that no file manager answered (the item is in
    // the Trash, but nothing could show it) rather than that the item is
    // gone.
    Q_PROPERTY(bool noFileManager READ noFileManager NOTIFY showRevealErrorChanged)
    // The name of the command that shows an item in the desktop's file
    // manager ("Show in Files", or the file manager's own name).
    Q_PROPERTY(QString revealLabel READ revealLabel CONSTANT)

public:
    explicit FropHistoryModel(QObject* parent = nullptr);
    ~FropHistoryModel() override;

    bool active() const;
    void setActive(bool active);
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
    QAbstractItemModel* sidebar() const;
    // Every row of the sidebar, as its model gives them.
    QList<HistoryRowValue> sidebarRows() const;
    int selectedRow() const;
    bool hasVisibleEntries() const;
    // The id of the nearest entry row before (direction -1) or after (1)
    // `row`, the day titles passed over; empty when there is none.
    Q_INVOKABLE QString fropBeside(int row, int direction) const;
    // Whether the sidebar row is a day's title.
    Q_INVOKABLE bool isDayTitle(int row) const;

    QString selectedFrop() const;
    void setSelectedFrop(const QString& id);
    HistoryEntryValue selectedEntry() const;
    QString selectedFile() const;
    void setSelectedFile(const QString& path);
    HistoryItemValue selectedItem() const;

    bool showRevealError() const;
    void setShowRevealError(bool shown);
    bool noFileManager() const;
    QString revealLabel() const;

    bool puttingBack() const;
    QList<PutBackFailureValue> putBackFailures() const;
    int putBackDone() const;
    int putBackTotal() const;
    QString putBackSummary() const;

    // Starts a load now and makes the model active. Called when it is turned
    // on and on every change of revision after that; C++ callers without a
    // view call it themselves.
    Q_INVOKABLE void load();
    // Puts the item's original path (never its Trash path) on the clipboard.
    Q_INVOKABLE void copyPath(const QString& originalPath);
    // Shows the selected entry's item in the file browser when what sits at
    // its recorded Trash path is the very thing that was moved there;
    // otherwise raises the alert, as it does when no file browser answered.
    Q_INVOKABLE void reveal(const QString& originalPath);
    // Puts back from the Trash the items of the selected entry whose
    // original paths are given, or every item of it still in the Trash when
    // none is, on a worker; the history reloads when it is done, if the
    // model is still active.
    Q_INVOKABLE void putBack(const QStringList& originalPaths = {});

    // The file browser reveal() asks; the desktop's by default. Tests put a
    // recorder here.
    void setFileBrowser(std::function<bool(const std::string& path)> show);

    // What a load runs on the worker, given the folder (empty for the
    // user's): FropHistory's load by default. It may throw; the message of a
    // std::exception becomes loadError. Tests put a slow or failing one here.
    // Without one, the model reads the folder itself, the first rows first.
    using Loader = std::function<FropHistory::Snapshot(const std::string& folder)>;
    void setLoader(Loader loader);
    void setSeams(const FropHistoryModelSeams& seams);

signals:
    void activeChanged();
    void revisionChanged();
    void folderChanged();
    void stateChanged();
    void loadingChanged();
    void queryChanged();
    void visibleChanged();
    void selectedFropChanged();
    void selectedFileChanged();
    void showRevealErrorChanged();
    void selectedRowChanged();
    // A load's result was stored (or, for a failed load, its error).
    void loaded();
    // A search's result is shown (at once for a short history, later for a
    // long one).
    void searched();
    void putBackChanged();
    void putBackProgressChanged();
    // A put back of the entry `fropId` ended; `count` items went back (the
    // application list may have changed).
    void putBackFinished(int count, const QString& fropId);

private:
    struct Private;
    struct Observed;
    Observed observe() const;
    void notifyChanges(const Observed& before);
    void search(bool chooseAgain = false);
    void take(const HistoryLoadResult& result);

    std::unique_ptr<Private> d;
};

}  // namespace skarbo
