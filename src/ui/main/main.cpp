// skarbo: the desktop program. One workspace and one history model for the
// whole process, the window module loaded from the program's resources.
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "frop_history_model.h"
#include "hooks/first_frame_report.h"
#include "hooks/screenshot_steps.h"
#include "qml_application_chooser.h"
#include "readable_palette.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_WorkspacePlugin)

namespace {

// The application icon from the icon theme (where an installed Skarbo puts
// it), else the copy built into the program.
QIcon applicationIcon() {
    QIcon builtIn;
    QDirIterator sizes(QStringLiteral(":/icons/hicolor"), {QStringLiteral("org.skarbo.Skarbo.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext()) builtIn.addFile(sizes.next());
    return QIcon::fromTheme(QStringLiteral("org.skarbo.Skarbo"), builtIn);
}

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
    // The name of the installed desktop entry (the Wayland app id), by which
    // the desktop matches the windows to the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skarbo.Skarbo"));
    QGuiApplication::setWindowIcon(applicationIcon());
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The windows draw flat 2-D content only (the phaser's glow is a canvas
    // blur, not a shader), which Qt Quick's software renderer shows the same
    // while starting in about half the time and memory: without a GPU, Mesa's
    // software OpenGL alone costs about half a second and 80 MB before the
    // first frame. QT_QUICK_BACKEND or QSG_RHI_BACKEND still pick another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    skarbo::Workspace workspace;
    auto chooser = std::make_shared<skarbo::QmlApplicationChooser>();
    workspace.setApplicationChooser(chooser);
    // Made before the engine, so it outlives the History window's view,
    // which turns it off as it goes.
    skarbo::FropHistoryModel history;

    QQmlApplicationEngine engine;
    // The program's QML modules are built into it, under qrc:/Skarbo: looked
    // up there, not in a folder beside the executable, which only a build
    // tree has.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({
        {QStringLiteral("workspace"), QVariant::fromValue<QObject*>(&workspace)},
        {QStringLiteral("history"), QVariant::fromValue<QObject*>(&history)},
        {QStringLiteral("chooser"), QVariant::fromValue<QObject*>(chooser.get())},
    });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Skarbo/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    // Selected rows and the Frop button draw the selected-text colour on the
    // selection colour; some desktops' pairs read at less than 4.5:1. Set
    // once the style has set its own palette up, which would otherwise be
    // the one the controls draw with.
    QGuiApplication::setPalette(skarbo::readablePalette(QGuiApplication::palette()));
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first())) {
        skarbo::installFirstFrameReport(window);
        skarbo::installScreenshotSteps(window, workspace, history);
    }
    return QGuiApplication::exec();
}
