#include "main_window.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include "frop_history_model.h"
#include "ui/pictures/image_providers.h"
#include "workspace/workspace.h"

namespace skarbo {

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, Workspace& workspace, FropHistoryModel& history,
                             QObject* chooser) {
    // The program's QML modules are built into it, under qrc:/Skarbo: looked
    // up there, not in a folder beside the executable, which only a build
    // tree has.
    engine.addImportPath(QStringLiteral("qrc:/"));
    installImageProviders(engine);
    engine.setInitialProperties({
        {QStringLiteral("workspace"), QVariant::fromValue<QObject*>(&workspace)},
        {QStringLiteral("history"), QVariant::fromValue<QObject*>(&history)},
        {QStringLiteral("chooser"), QVariant::fromValue(chooser)},
    });
    engine.load(QUrl(QStringLiteral("qrc:/Skarbo/Main.qml")));
    if (engine.rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

}  // namespace skarbo
