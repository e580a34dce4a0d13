#include "hooks/startup_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QQuickWindow>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include "frop_history_model.h"
#include "host/system/environment.h"
#include "workspace/workspace.h"

namespace skarbo {

namespace {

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

// From /proc/self/statm, one short line: cheap enough to read at every frame.
long residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    if (fields.size() < 2) return -1;
    return fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// CPU time of the whole process so far (every thread), in milliseconds: on
// a busy machine the steadier measure of the work done.
double cpuMs() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

long long epochNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// What is measured of a frame, taken where the frame is swapped (which may
// be the render thread), before anything that runs after the swap on the
// GUI thread adds to it.
struct Frame {
    long long atNs = 0;
    long rssKb = 0;
    double cpuUsedMs = 0;

    static Frame now() { return {epochNs(), residentKb(), cpuMs()}; }
};

// Calls `onFrame` on the GUI thread with each frame `window` shows.
void onEachFrame(QQuickWindow* window, std::function<void(const Frame&)> onFrame) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, onFrame] {
            const Frame frame = Frame::now();
            QMetaObject::invokeMethod(window, [onFrame, frame] { onFrame(frame); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void installFirstFrameExit(QQuickWindow* window) {
    auto done = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [done] {
            if (done->exchange(true)) return;
            const Frame frame = Frame::now();
            const double sinceStartMs = msSinceProcessStart();
            QMetaObject::invokeMethod(
                qApp,
                [frame, sinceStartMs] {
                    std::printf("first_frame_ms=%.0f resident_kb=%ld first_frame_epoch_ns=%lld cpu_ms=%.0f\n",
                                sinceStartMs, frame.rssKb, frame.atNs, frame.cpuUsedMs);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

// Calls a function on a signal named by its signature, for the signals of
// QML types, which have no member function to connect to.
class SignalWatch : public QObject {
    Q_OBJECT

public:
    SignalWatch(QObject* parent, std::function<void()> onSignal) : QObject(parent), onSignal_(std::move(onSignal)) {}

public slots:
    void fire() { onSignal_(); }

private:
    std::function<void()> onSignal_;
};

// The marks, in the order they come; every handler runs on the GUI thread.
struct Marks {
    bool firstFrame = false;
    // When the sidebar's list got its rows; 0 until then. Only a frame
    // swapped after that shows them.
    long long appsListedNs = 0;
    bool appsShown = false;
    bool historyRead = false;
    bool historyShown = false;
};

void installMarks(QQuickWindow* window, Workspace& workspace, FropHistoryModel& history) {
    auto marks = std::make_shared<Marks>();
    const QPointer<Workspace> appList(&workspace);
    const QPointer<FropHistoryModel> entries(&history);

    const auto openHistory = [window, marks, entries] {
        std::fprintf(stderr, "skarbo-mark history_requested epoch_ns=%lld\n", epochNs());
        if (!QMetaObject::invokeMethod(window, "openHistory")) {
            std::fputs("skarbo: the main window has no openHistory()\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        auto* historyWindow = window->findChild<QQuickWindow*>(QStringLiteral("historyWindow"));
        if (historyWindow == nullptr) {
            std::fputs("skarbo: there is no History window\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        const auto historyState = [historyWindow, marks, entries] {
            if (!entries || marks->historyRead || entries->state() == QLatin1String("loading")) return;
            marks->historyRead = true;
            historyWindow->update();
        };
        QObject::connect(entries.data(), &FropHistoryModel::stateChanged, historyWindow, historyState);
        historyState();
        onEachFrame(historyWindow, [marks, entries](const Frame& frame) {
            if (!marks->historyRead || marks->historyShown) return;
            marks->historyShown = true;
            std::fprintf(stderr, "skarbo-mark history_shown epoch_ns=%lld entries=%lld resident_kb=%ld\n",
                         frame.atNs, entries ? static_cast<long long>(entries->sidebarRows().size()) : -1LL,
                         frame.rssKb);
            std::fflush(stderr);
            QCoreApplication::exit(0);
        });
    };

    onEachFrame(window, [marks, appList, openHistory](const Frame& frame) {
        if (!marks->firstFrame) {
            marks->firstFrame = true;
            std::fprintf(stderr, "skarbo-mark first_frame epoch_ns=%lld resident_kb=%ld cpu_ms=%.0f\n",
                         frame.atNs, frame.rssKb, frame.cpuUsedMs);
        }
        if (marks->appsListedNs != 0 && frame.atNs > marks->appsListedNs && !marks->appsShown) {
            marks->appsShown = true;
            std::fprintf(stderr, "skarbo-mark apps_filled epoch_ns=%lld apps=%lld cpu_ms=%.0f\n", frame.atNs,
                         appList ? static_cast<long long>(appList->apps().size()) : -1LL, frame.cpuUsedMs);
            openHistory();
        }
    });
    // The sidebar's list view: its rows, not the end of the reading, are
    // what the mark waits for, whenever the view takes the list.
    QObject* listView = window->findChild<QObject*>(QStringLiteral("appList"));
    if (listView == nullptr) {
        std::fputs("skarbo: there is no application list\n", stderr);
        QCoreApplication::exit(1);
        return;
    }
    auto* watch = new SignalWatch(window, [window, marks, listView] {
        if (marks->appsListedNs != 0 || listView->property("count").toInt() == 0) return;
        marks->appsListedNs = epochNs();
        window->update();
    });
    QObject::connect(listView, SIGNAL(countChanged()), watch, SLOT(fire()));
}

}  // namespace

void installStartupReport(QQuickWindow* window, Workspace& workspace, FropHistoryModel& history) {
    if (host::environmentFlag("SKARBO_STARTUP_MARKS"))
        installMarks(window, workspace, history);
    else if (host::environmentFlag("SKARBO_EXIT_AFTER_FIRST_FRAME"))
        installFirstFrameExit(window);
}

}  // namespace skarbo

#include "startup_report.moc"
