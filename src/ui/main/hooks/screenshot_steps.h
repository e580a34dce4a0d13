#pragma once
// The screenshot script's hook, off unless SKARBO_SCREENSHOT_STATE is set:
// comma-separated steps that put the windows in the state to be captured,
// applied at launch.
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
class QQuickWindow;

namespace skarbo {

class FropHistoryModel;
class Workspace;

void installScreenshotSteps(QQuickWindow* window, Workspace& workspace, FropHistoryModel& history);

}  // namespace skarbo
