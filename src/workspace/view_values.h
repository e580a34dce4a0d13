#pragma once
// The engine's records as the views read them: one QML value type per
// record, with the fields the window shows. An absent optional is a null
// QVariant, which a view reads as undefined.
//
// Why lists of values and not item models: the workspace replaces its lists
// as a whole (a refresh publishes a new `apps`, a frop a narrowed `review`)
// and always announces it, the lists are short, and the sidebar filters
// `apps` itself. A view then binds `model: workspace.apps` and reads
// `modelData.name`; a model class per list would add reset bookkeeping
// without saving a single update.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "engine/records.h"
#include "workspace/workspace_rules.h"

namespace skarbo {

class InstalledAppValue {
    Q_GADGET
    QML_VALUE_TYPE(installedApp)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariant bundleIdentifier MEMBER bundleIdentifier)
    Q_PROPERTY(QVariant version MEMBER version)
    // "bundle" or "appImage".
    Q_PROPERTY(QString format MEMBER format)

public:
    QString url;
    QString name;
    QVariant bundleIdentifier;
    QVariant version;
    QString format = QStringLiteral("bundle");

    friend bool operator==(const InstalledAppValue&, const InstalledAppValue&) = default;
    static InstalledAppValue from(const InstalledApp& app);
};

// Another installed application that also uses an item.
class AppReferenceValue {
    Q_GADGET
    QML_VALUE_TYPE(appReference)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString name;
    QString url;

    friend bool operator==(const AppReferenceValue&, const AppReferenceValue&) = default;
    static AppReferenceValue from(const AppReference& app);
};

class ReviewItemValue {
    Q_GADGET
    QML_VALUE_TYPE(reviewItem)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString match MEMBER match)
    Q_PROPERTY(QString matchNote MEMBER matchNote)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(bool sizeIsPartial MEMBER sizeIsPartial)
    Q_PROPERTY(QList<skarbo::AppReferenceValue> sharedWith MEMBER sharedWith)

public:
    QString url;
    QString kind;       // the kind's label, e.g. "Saved State"
    QString match;      // the stored match string, for logic only; never shown
    QString matchNote;  // empty for a bundle match
    qint64 bytes = 0;
    bool sizeIsPartial = false;
    QList<AppReferenceValue> sharedWith;  // in catalogue order

    friend bool operator==(const ReviewItemValue&, const ReviewItemValue&) = default;
    static ReviewItemValue from(const ReviewItem& item);
};

class ReviewValue {
    Q_GADGET
    QML_VALUE_TYPE(review)
    Q_PROPERTY(skarbo::InstalledAppValue app MEMBER app)
    Q_PROPERTY(QList<skarbo::ReviewItemValue> items MEMBER items)

public:
    InstalledAppValue app;
    QList<ReviewItemValue> items;

    friend bool operator==(const ReviewValue&, const ReviewValue&) = default;
    static ReviewValue from(const UninstallReview& review);
};

class CompletionValue {
    Q_GADGET
    QML_VALUE_TYPE(completion)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(bool canUndo MEMBER canUndo)
    Q_PROPERTY(qint64 putBackCount MEMBER putBackCount)

public:
    QString appName;
    qint64 count = 0;
    bool canUndo = false;  // the frop's history entry can be put back
    qint64 putBackCount = 0;  // put back since, from the History

    friend bool operator==(const CompletionValue&, const CompletionValue&) = default;
    static CompletionValue from(const WorkspaceCompletion& completion);
};

QList<InstalledAppValue> installedAppList(const std::vector<InstalledApp>& apps);
QList<ReviewItemValue> reviewItemList(const std::vector<ReviewItem>& items);

}  // namespace skarbo
