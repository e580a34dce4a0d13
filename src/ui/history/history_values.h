#pragma once
// What the History window shows, as the views read it: one QML value type
// per row, entry, item and refused put back. A view tells "none" by an empty
// id or path: a stored entry always has an id, and an item without an
// original path can never be selected.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

// A row of the sidebar: a day's title, or one frop of that day.
class HistoryRowValue {
    Q_GADGET
    QML_VALUE_TYPE(historyRow)
    Q_PROPERTY(bool header MEMBER header)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString timeText MEMBER timeText)
    Q_PROPERTY(QString toolTip MEMBER toolTip)

public:
    bool header = false;
    QString title;  // a header's only field
    QString id;     // an entry's upper-case UUID text
    QString appName;
    QString timeText;
    QString toolTip;

    friend bool operator==(const HistoryRowValue&, const HistoryRowValue&) = default;
};

// An item of an entry, with where it is now read from the disk.
class HistoryItemValue {
    Q_GADGET
    QML_VALUE_TYPE(historyItem)
    Q_PROPERTY(QString originalPath MEMBER originalPath)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(QString kindLabel MEMBER kindLabel)
    Q_PROPERTY(QString resultText MEMBER resultText)
    Q_PROPERTY(bool alarming MEMBER alarming)
    Q_PROPERTY(bool canPutBack MEMBER canPutBack)
    Q_PROPERTY(bool isPutBack MEMBER isPutBack)
    Q_PROPERTY(QString matchNote MEMBER matchNote)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage)
    Q_PROPERTY(bool hasTrashPath MEMBER hasTrashPath)

public:
    QString originalPath;  // empty for none
    QString fileName;
    // The folder the item came from, with the home as "~", when another
    // item of the entry bears the same file name; empty otherwise.
    QString folder;
    QString kindLabel;
    QString resultText;
    bool alarming = false;
    bool canPutBack = false;
    bool isPutBack = false;
    QString matchNote;
    QString errorMessage;
    bool hasTrashPath = false;

    friend bool operator==(const HistoryItemValue&, const HistoryItemValue&) = default;
};

// An entry as it is visible: during a search, only its matching items.
class HistoryEntryValue {
    Q_GADGET
    QML_VALUE_TYPE(historyEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(int putBackCount MEMBER putBackCount)
    Q_PROPERTY(QStringList putBackNames MEMBER putBackNames)
    Q_PROPERTY(QList<skarbo::HistoryItemValue> items MEMBER items)

public:
    QString id;  // empty for none
    QString appName;
    QString dateText;
    // The items of the whole entry still in the Trash, which Put Back All
    // brings back, counted and named even while a search hides some.
    int putBackCount = 0;
    QStringList putBackNames;
    QList<HistoryItemValue> items;

    friend bool operator==(const HistoryEntryValue&, const HistoryEntryValue&) = default;
};

// An item a put back refused, or with no path the history's own failure.
class PutBackFailureValue {
    Q_GADGET
    QML_VALUE_TYPE(putBackFailure)
    Q_PROPERTY(QString originalPath MEMBER originalPath)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString reason MEMBER reason)

public:
    QString originalPath;
    QString fileName;
    QString reason;

    friend bool operator==(const PutBackFailureValue&, const PutBackFailureValue&) = default;
};

}  // namespace skarbo
