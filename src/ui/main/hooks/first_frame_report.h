#pragma once
// The start-up benchmark's hook, off unless SKARBO_EXIT_AFTER_FIRST_FRAME is
// set: after the main window's first frame, prints
// "first_frame_ms=N resident_kb=N first_frame_epoch_ns=N" to standard output
// and quits.
class QQuickWindow;

namespace skarbo {

void installFirstFrameReport(QQuickWindow* window);

}  // namespace skarbo
