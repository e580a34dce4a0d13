#pragma once
// The start-up benchmark's hooks, measuring aids that are off unless their
// environment variable is set (bench/startup sets them):
//   SKARBO_EXIT_AFTER_FIRST_FRAME
//       after the main window's first frame, prints
//       "first_frame_ms=N resident_kb=N first_frame_epoch_ns=N cpu_ms=N" to
//       standard output and quits.
//   SKARBO_STARTUP_MARKS
//       prints one line to standard error at each of these moments, then
//       quits:
//         "skarbo-mark first_frame epoch_ns=N resident_kb=N cpu_ms=N"
//             the main window's first frame;
//         "skarbo-mark apps_filled epoch_ns=N apps=N cpu_ms=N"
//             the first frame that shows the application list once it is
//             read;
//         "skarbo-mark history_requested epoch_ns=N"
//             the History window is asked to open (right after the above);
//         "skarbo-mark history_shown epoch_ns=N entries=N resident_kb=N"
//             the History window's first frame with its list read.
//       Times are CLOCK_REALTIME in nanoseconds, so that the benchmark can
//       set them against the moment it started the process; cpu_ms is the
//       CPU time of the whole process by then.
class QQuickWindow;

namespace skarbo {

class FropHistoryModel;
class Workspace;

void installStartupReport(QQuickWindow* window, Workspace& workspace, FropHistoryModel& history);

}  // namespace skarbo
