#pragma once
// Texts and small rules the QML views need and should not spell out
// themselves: the sidebar's filter, the selection's size, paths as shown.
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "workspace/view_values.h"

namespace skarbo {

class ViewText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The query without white space and line breaks at either end.
    Q_INVOKABLE static QString trimmed(const QString& text);
    // Containment ignoring letter case and diacritics.
    Q_INVOKABLE static bool contains(const QString& haystack, const QString& needle);
    // The applications whose name, or else whose bundle identifier, contains
    // the trimmed query; all of them for an empty one. Order is kept.
    Q_INVOKABLE static QList<skarbo::InstalledAppValue> visibleApps(const QList<skarbo::InstalledAppValue>& apps,
                                                                    const QString& query);

    // The size of the items, "≥ " first when any is partial.
    Q_INVOKABLE static QString sizeLabel(const QList<skarbo::ReviewItemValue>& items);
    // "No files selected", or "3 selected, 1.2 MB".
    Q_INVOKABLE static QString selectionStatus(const QList<skarbo::ReviewItemValue>& selectedItems);
    // The path with this user's home folder written as "~".
    Q_INVOKABLE static QString tildePath(const QString& path);
    // The folder that holds the item, with the home folder as "~":
    // "~/Applications" for "/home/ada/Applications/Example.app". What tells
    // two applications or files of the same name apart.
    Q_INVOKABLE static QString folderOf(const QString& pathOrUrl);
    // The names that more than one of the applications bears, ignoring
    // letter case, each in lower case: the ones whose rows need their folder.
    Q_INVOKABLE static QStringList repeatedNames(const QList<skarbo::InstalledAppValue>& apps);
    // The row of the application at `url` in `apps`; -1 when none is.
    Q_INVOKABLE static int indexOfApp(const QList<skarbo::InstalledAppValue>& apps, const QString& url);
    // The last path component: "Example.app".
    Q_INVOKABLE static QString fileName(const QString& pathOrUrl);
    // The last path component without its extension: "Example".
    Q_INVOKABLE static QString displayName(const QString& pathOrUrl);
    // "com.example.Example, Version 1.2", leaving out what is absent.
    Q_INVOKABLE static QString appDetails(const QVariant& bundleIdentifier, const QVariant& version);
    // "1 item from Example", "12 items from Example".
    Q_INVOKABLE static QString completionText(qint64 count, const QString& appName);
    Q_INVOKABLE static bool isFileUrl(const QUrl& url);
    // Whether a folder of this name is an application bundle, the one thing
    // the application picker lets the user choose: its extension is ".app"
    // in any letter case, after a name of at least one character.
    Q_INVOKABLE static bool isApplicationBundle(const QString& folderName);
    // Whether the file at `path` is an AppImage (a regular file, not a
    // link, with the AppImage magic); only its first bytes are read.
    Q_INVOKABLE static bool isAppImage(const QString& path);
    Q_INVOKABLE static QUrl fileUrl(const QString& path);
    // Why a scan would refuse the bundle at `path`, as the scan would say
    // it, for the picker to tell before Scan can be pressed: a bundle
    // without its Info.plist, one in the Trash. Empty when nothing here
    // stands in the way (the scan still makes every check of its own).
    Q_INVOKABLE static QString pickerRefusal(const QString& path);
    // The user's home folder, for the picker's places.
    Q_INVOKABLE static QString homeFolder();
    // Replaces the clipboard's content with the text.
    Q_INVOKABLE static void copyText(const QString& text);
};

}  // namespace skarbo
