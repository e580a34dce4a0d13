#pragma once
// Finding the parts of a QML scene as the window tests do: by object name,
// through the visual tree too, and reading what QML attached to them.
#include <QList>
#include <QObject>
#include <QQmlProperty>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqml.h>

namespace skarbo::testing {

// Every object of the tree with the name, depth first, visual children
// included (delegates and popups are not the QObject children of their view).
inline void collect(QObject* object, const QString& name, QList<QObject*>& found) {
    if (!object) return;
    if (object->objectName() == name && !found.contains(object)) found.append(object);
    for (auto* child : object->children()) collect(child, name, found);
    if (auto* visual = qobject_cast<QQuickItem*>(object))
        for (auto* child : visual->childItems())
            if (child->parent() != object) collect(child, name, found);
}

// An attached property of a QML object ("Accessible.name", "ToolTip.text").
inline QString attached(QObject* object, const char* name) {
    return QQmlProperty(object, QString::fromLatin1(name), qmlContext(object)).read().toString();
}

}  // namespace skarbo::testing
