#pragma once
// The main window, loaded into an engine as the program makes it: the
// program's QML modules looked up in its resources, its image providers
// installed, and the workspace, the History model and the application
// chooser handed to the window.
class QObject;
class QQmlApplicationEngine;
class QQuickWindow;

namespace skarbo {

class FropHistoryModel;
class Workspace;

// The window, or null when it could not be made (the engine has said why).
// The three objects must outlive the engine's objects.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, Workspace& workspace, FropHistoryModel& history,
                             QObject* chooser);

}  // namespace skarbo
