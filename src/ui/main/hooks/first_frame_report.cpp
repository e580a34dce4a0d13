/*
 * Measures start-up on request: at the window's first swapped frame it takes the process's age and
 * the wall-clock time, then leaves the printing, the memory reading and the exit to the
 * application's thread. The times are taken first so that the wait in the event queue does not
 * count.
 */
#include "hooks/first_frame_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>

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
    // The list begins at the file's third field, so index 19 is field 22, the start time; at 100
    // ticks a second, 12345 ticks are 123.45 seconds after boot.
    const double startSeconds = fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    // This clock also counts time spent suspended, as the kernel's start record does; a clock that
    // leaves it out would give too small an age.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - startSeconds) * 1000;
}

// Takes the number out of a line such as "VmRSS: 51234 kB", giving 51234, or -1 when the file or
// the line is absent.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

void installFirstFrameReport(QQuickWindow* window) {
    if (qEnvironmentVariableIsEmpty("SKARBO_EXIT_AFTER_FIRST_FRAME")) return;
    auto done = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [done] {
            // More frames may be swapped before the queued exit runs; the exchange lets only the
            // first one through. The direct connection can bring this onto the render thread,
            // hence the atomic.
            if (done->exchange(true)) return;
            const double ms = msSinceProcessStart();
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const long long epochNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
            QMetaObject::invokeMethod(
                qApp,
                [ms, epochNs] {
                    std::printf("first_frame_ms=%.0f resident_kb=%ld first_frame_epoch_ns=%lld\n", ms, residentKb(),
                                epochNs);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

}  // namespace skarbo
