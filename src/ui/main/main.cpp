// skarbo: the desktop program. One workspace and one history model for the
// whole process, the window module loaded from the program's resources.
#include <QDirIterator>
#include <QFile>
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include "frop_history_model.h"
#include "qml_application_chooser.h"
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

// Milliseconds since this process started, from the kernel's record of its
// start (clock ticks since boot, so 10 ms steps at worst).
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double startSeconds = fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - startSeconds) * 1000;
}

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Screenshot steps that act on the History window's model: the window
// opens with the step "history", and its view and model come with its first
// frames, so they are looked for every 50 ms, 100 times at most. `act`
// returns false while what it waits for is not there yet.
void whenHistoryModel(QQuickWindow* window, const char* giveUp, std::function<bool(QObject* model)> act) {
    auto* timer = new QTimer(window);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, giveUp, act = std::move(act), tries = 0]() mutable {
        auto* history = window->findChild<QQuickWindow*>(QStringLiteral("historyWindow"));
        auto* view = history ? history->property("view").value<QObject*>() : nullptr;
        auto* model = view ? view->property("model").value<QObject*>() : nullptr;
        if (!(model && act(model))) {
            if (++tries < 100) return;
            std::fputs(giveUp, stderr);
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start();
}

// Opt-in hooks for the start-up benchmark and the screenshot script; off
// unless their environment variable is set.
//
// SKARBO_EXIT_AFTER_FIRST_FRAME=1: after the main window's first frame,
// prints "first_frame_ms=N resident_kb=N first_frame_epoch_ns=N" to standard
// output and quits.
//
// SKARBO_SCREENSHOT_STATE: comma-separated steps applied at launch:
//   sidebar           shows the sidebar (which loads the application list)
//   review:PATH       scans the application at PATH
//   completion:PATH   scans it, then frops the selected items without sound
//   settings          opens the Settings window
//   history           opens the History window
//   history-search:TEXT
//                     types TEXT into the History window's search field
//   history-put-back:NAME
//                     once the History window shows the frop of the
//                     application NAME, puts back every item of it still in
//                     the Trash, without asking
//   minimum           sizes the main window and the History window to their
//                     minimum
//   picker            opens the application picker
//   dark              gives the program a dark palette, as a dark desktop
//                     scheme would
void installHooks(QQuickWindow* window, skarbo::Workspace& workspace) {
    if (!qEnvironmentVariableIsEmpty("SKARBO_EXIT_AFTER_FIRST_FRAME")) {
        auto done = std::make_shared<std::atomic_bool>(false);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [done] {
                if (done->exchange(true)) return;
                const double ms = msSinceProcessStart();
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                const long long epochNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
                QMetaObject::invokeMethod(
                    qApp,
                    [ms, epochNs] {
                        std::printf("first_frame_ms=%.0f resident_kb=%ld first_frame_epoch_ns=%lld\n", ms,
                                    residentKb(), epochNs);
                        std::fflush(stdout);
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    const QString steps = qEnvironmentVariable("SKARBO_SCREENSHOT_STATE");
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString argument = step.section(QLatin1Char(':'), 1);
        const QString url = QUrl::fromLocalFile(argument).toString();
        if (step == QLatin1String("sidebar")) {
            if (QObject* view = window->findChild<QObject*>(QStringLiteral("workspaceView")))
                view->setProperty("sidebarVisible", true);
        } else if (step.startsWith(QLatin1String("review:"))) {
            workspace.scan(url);
        } else if (step.startsWith(QLatin1String("completion:"))) {
            // Queued: the review's selection is written after the review itself.
            QObject::connect(
                &workspace, &skarbo::Workspace::reviewChanged, &workspace,
                [&workspace] {
                    if (workspace.review() && !workspace.isFropping()) workspace.frop(false);
                },
                Qt::QueuedConnection);
            workspace.scan(url);
        } else if (step == QLatin1String("settings")) {
            // Queued: after the main window has been shown.
            if (!QMetaObject::invokeMethod(window, "openSettings", Qt::QueuedConnection))
                std::fputs("skarbo: the main window has no openSettings()\n", stderr);
        } else if (step == QLatin1String("history")) {
            // Queued: after the main window has been shown.
            if (!QMetaObject::invokeMethod(window, "openHistory", Qt::QueuedConnection))
                std::fputs("skarbo: the main window has no openHistory()\n", stderr);
        } else if (step.startsWith(QLatin1String("history-search:"))) {
            // The view comes with the History window's first frames, after
            // the step "history" has opened it.
            whenHistoryModel(window, "skarbo: history-search needs the History window open (step history)\n",
                             [argument](QObject* model) {
                                 model->setProperty("query", argument);
                                 return true;
                             });
        } else if (step.startsWith(QLatin1String("history-put-back:"))) {
            // Once the search has selected that application's frop.
            whenHistoryModel(window, "skarbo: history-put-back found no frop of that application\n",
                             [argument](QObject* model) {
                                 const auto entry = model->property("selectedEntry").value<skarbo::HistoryEntryValue>();
                                 if (entry.appName != argument) return false;
                                 QMetaObject::invokeMethod(model, "putBack", Q_ARG(QStringList, QStringList()));
                                 return true;
                             });
        } else if (step == QLatin1String("picker")) {
            // Queued: after the main window has been shown.
            QMetaObject::invokeMethod(&workspace, &skarbo::Workspace::openPicker, Qt::QueuedConnection);
        } else if (step == QLatin1String("dark")) {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
            dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
            dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2e));
            dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
            dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
            dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
            dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3e));
            dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
            dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4e));
            dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
            dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x5a));
            dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
            dark.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
            dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
            dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
            dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
            QGuiApplication::setPalette(dark);
        } else if (step == QLatin1String("minimum")) {
            window->resize(window->minimumSize());
            // Queued: the History window may be opened by an earlier step.
            QMetaObject::invokeMethod(
                window,
                [window] {
                    if (auto* history = window->findChild<QQuickWindow*>(QStringLiteral("historyWindow")))
                        history->resize(history->minimumSize());
                },
                Qt::QueuedConnection);
        } else {
            std::fprintf(stderr, "skarbo: unknown SKARBO_SCREENSHOT_STATE step %s\n", qPrintable(step));
        }
    }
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
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first())) installHooks(window, workspace);
    return QGuiApplication::exec();
}
