// skarbo: the desktop program. One workspace and one history model for the
// whole process, the window module loaded from the program's resources, one
// process per user session.
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "frop_history_model.h"
#include "host/desktop/application_service.h"
#include "hooks/screenshot_steps.h"
#include "hooks/startup_report.h"
#include "main_window.h"
#include "qml_application_chooser.h"
#include "readable_palette.h"
#include "ui_translations.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_WorkspacePlugin)

Q_LOGGING_CATEGORY(lcActivation, "skarbo.activation", QtWarningMsg)

namespace {

constexpr const char* kDescription = "Remove an application and the files it left behind";

// The command line: --help, --version and the paths to scan. Built before
// the application object exists, so that --help and --version answer
// without a display.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    CommandLine() {
        parser.setApplicationDescription(QString::fromLatin1(kDescription));
        parser.addPositionalArgument(QStringLiteral("path"),
                                     QStringLiteral("An application to scan, as if dropped on the window."),
                                     QStringLiteral("[PATH]"));
    }
};

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The window icon: the copies built into the program, which an installed
// Skarbo also puts in the icon theme, at the sizes Qt itself hands the
// window manager for a scalable icon, 16 to 128 pixels. Every size an icon
// holds is decoded, converted and sent when a window is made; the 256- and
// 512-pixel copies alone took 4 MB to do so, for sizes no window manager
// draws a window's icon at. They are read as the PNG files they are: an
// image read without its format named, as the theme's icons are (and the
// theme finds these very copies among the program's resources), asks every
// image plug-in of the system whether it reads it, loading each.
QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/apps/org.skarbo.Skarbo.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

bool hasDisplay() {
    // An explicit platform (offscreen, vnc, ...) needs no display server.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine early;
    // Qt's own options (-platform, -style, ...) are not known here: a
    // line that does not parse is parsed again once the application
    // object has taken them out.
    const bool parsed = early.parser.parse(argumentsOf(argc, argv));
    if (parsed && early.parser.isSet(early.help)) {
        // Without an application object the parser does not know the
        // program's name.
        QString text = early.parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("skarbo"));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parsed && early.parser.isSet(early.version)) {
        std::printf("skarbo %s\n", SKARBO_VERSION);
        return 0;
    }
    if (!hasDisplay()) {
        if (!parsed) {
            std::fprintf(stderr, "skarbo: %s\nTry 'skarbo --help' for more information.\n",
                         qPrintable(early.parser.errorText()));
            return 2;
        }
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

    CommandLine commandLine;
    commandLine.parser.process(app);
    // Made absolute here: a running instance has a working folder of its own.
    QStringList paths;
    for (const QString& path : commandLine.parser.positionalArguments())
        if (!path.isEmpty()) paths << QFileInfo(path).absoluteFilePath();

    // The first instance of the session owns the bus name; a later one hands
    // its paths over and leaves. Without a session bus, or if the owner does
    // not answer, this one runs alone.
    skarbo::host::ApplicationService service;
    if (!service.claim() && skarbo::host::ApplicationService::handOff(paths)) return 0;

    // Before the first window: QML reads its texts as it loads.
    skarbo::installSystemTranslations(app);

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
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    auto* window = skarbo::loadMainWindow(engine, workspace, history, chooser.get());
    if (engine.rootObjects().isEmpty()) return 1;
    // Selected rows and the Frop button draw the selected-text colour on the
    // selection colour; some desktops' pairs read at less than 4.5:1. Set
    // once the style has set its own palette up, which would otherwise be
    // the one the controls draw with.
    QGuiApplication::setPalette(skarbo::readablePalette(QGuiApplication::palette()));
    if (window) {
        skarbo::installStartupReport(window, workspace, history);
        skarbo::installScreenshotSteps(window, workspace, history);
        QObject::connect(&service, &skarbo::host::ApplicationService::activated, window, [window] {
            if (window->windowState() & Qt::WindowMinimized) window->showNormal();
            else window->show();
            window->raise();
            window->requestActivate();
        });
    }
    // A path given on the command line or by the desktop is scanned as a
    // drop is; the window reviews one application at a time, so of several
    // the first is taken.
    const auto scan = [&workspace](const QStringList& given) {
        if (given.isEmpty()) return;
        qCInfo(lcActivation, "scanning %s", qUtf8Printable(given.constFirst()));
        workspace.scan(QUrl::fromLocalFile(given.constFirst()).toString());
    };
    QObject::connect(&service, &skarbo::host::ApplicationService::openRequested, &workspace, scan);
    scan(paths);
    return QGuiApplication::exec();
}
