// skarbo: the desktop program. One workspace for the whole process, the
// window module loaded from the program's resources.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "qml_application_chooser.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)

namespace {

bool hasDisplay() {
    // An explicit platform (offscreen, vnc, ...) needs no display server.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs("skarbo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "skarbo-cli lists, scans and frops applications from a terminal.\n",
                   stderr);
        return 1;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Skarbo"));
    QGuiApplication::setApplicationName(QStringLiteral("Skarbo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SKARBO_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    skarbo::Workspace workspace;
    auto chooser = std::make_shared<skarbo::QmlApplicationChooser>();
    workspace.setApplicationChooser(chooser);

    QQmlApplicationEngine engine;
    engine.setInitialProperties({
        {QStringLiteral("workspace"), QVariant::fromValue<QObject*>(&workspace)},
        {QStringLiteral("chooser"), QVariant::fromValue<QObject*>(chooser.get())},
    });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Skarbo/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return QGuiApplication::exec();
}
