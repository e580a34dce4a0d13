import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Window
import Qt.labs.settings
import Skarbo
import Skarbo.History
import Skarbo.Workspace

// The main window, with the History and settings windows it opens and the
// menu commands.
ApplicationWindow {
    id: mainWindow

    required property Workspace workspace
    // The state behind the History window.
    required property FropHistoryModel history
    // The application panel's bridge; absent when nothing can choose.
    property QmlApplicationChooser chooser: null

    // What fits on the screen, with room left for the title bar: at a large
    // scale factor the screen can be smaller than the sizes below.
    readonly property size maximumFit: Qt.size(Math.max(320, Screen.desktopAvailableWidth),
                                               Math.max(240, Screen.desktopAvailableHeight - 40))

    objectName: "mainWindow"
    title: qsTr("Skarbo")
    // Tall enough for eight rows of a review; never larger than the screen.
    width: Math.min(580, maximumFit.width)
    height: Math.min(540, maximumFit.height)
    minimumWidth: Math.min(workspaceView.minimumWidth, maximumFit.width)
    minimumHeight: Math.min(workspaceView.minimumHeight + (menuBar ? menuBar.implicitHeight : 0), maximumFit.height)
    visible: true

    Settings {
        id: preferences
        property bool playFropSound: true
    }

    // The key equivalents as the menus show them.
    readonly property var keys: ({
        chooseApp: chooseAppShortcut.nativeText,
        history: historyShortcut.nativeText,
        settings: settingsShortcut.nativeText,
        closeWindow: closeWindowShortcut.nativeText,
        quit: quitShortcut.nativeText
    })

    function raiseWindow(window) {
        // Qt makes a window declared inside another one its dialog, which
        // lives and dies with it; the History and Settings windows are
        // windows of their own. (Undone here rather than when they are
        // made: Qt still waits for the main window to show at that point.)
        if (window !== mainWindow)
            window.transientParent = null
        if (window === mainWindow && !mainWindow.visible && closedAt.x >= 0) {
            mainWindow.x = closedAt.x
            mainWindow.y = closedAt.y
        }
        window.show()
        window.raise()
        window.requestActivate()
    }

    // Where the main window was when it was closed: it comes back there
    // rather than wherever the window manager puts a new window.
    property point closedAt: Qt.point(-1, -1)
    onClosing: closedAt = Qt.point(x, y)

    function showMainWindow() {
        raiseWindow(mainWindow)
    }

    function chooseApp() {
        if (workspace.isFropping)
            return
        raiseWindow(mainWindow)
        workspace.openPicker()
    }

    // Centres the window on the main window's screen, its title bar and
    // frame within the screen however large the scale factor: a window
    // placed at the screen's corner had its title bar above the screen.
    function centreOnScreen(window) {
        const area = mainWindow.screen
        // The window manager's title bar, above the window's content: drawn
        // in device pixels, whatever the scale factor.
        const titleRoom = Math.ceil(32 / Math.max(1, area.devicePixelRatio))
        const width = Math.min(window.width, area.width)
        const height = Math.min(window.height, Math.max(0, area.height - titleRoom))
        window.x = area.virtualX + Math.max(0, Math.round((area.width - width) / 2))
        window.y = area.virtualY + Math.max(titleRoom, Math.round((area.height - height + titleRoom) / 2))
    }

    Component.onCompleted: centreOnScreen(mainWindow)

    function openHistory() {
        const window = madeHistoryWindow()
        // The first time, centred on the screen of the main window.
        if (!window.placed)
            centreOnScreen(window)
        window.placed = true
        raiseWindow(window)
    }

    property bool settingsPlaced: false
    function openSettings() {
        const window = madeSettingsWindow()
        if (!settingsPlaced)
            centreOnScreen(window)
        settingsPlaced = true
        raiseWindow(window)
    }

    menuBar: AppMenuBar {
        commands: mainWindow
        ownerWindow: mainWindow
    }

    // Application-wide: they work from every window of the program, also
    // while the main window is closed.
    Shortcut {
        id: chooseAppShortcut
        objectName: "chooseAppShortcut"
        sequence: "Ctrl+O"
        context: Qt.ApplicationShortcut
        enabled: !mainWindow.workspace.isFropping
        onActivated: mainWindow.chooseApp()
    }
    Shortcut {
        id: historyShortcut
        objectName: "historyShortcut"
        sequence: "Ctrl+Y"
        context: Qt.ApplicationShortcut
        onActivated: mainWindow.openHistory()
    }
    Shortcut {
        id: settingsShortcut
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: mainWindow.openSettings()
    }
    Shortcut {
        id: quitShortcut
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    // Each window closes itself; this one closes the main window only.
    Shortcut {
        id: closeWindowShortcut
        sequence: "Ctrl+W"
        context: Qt.WindowShortcut
        onActivated: mainWindow.close()
    }

    WorkspaceView {
        id: workspaceView
        anchors.fill: parent
        workspace: mainWindow.workspace
        playFropSound: preferences.playFropSound
        chooseAppKeys: chooseAppShortcut.nativeText
        historyKeys: historyShortcut.nativeText
        onHistoryRequested: mainWindow.openHistory()
    }

    // The History and Settings windows and the application panel are made
    // the first time they are opened, not with the main window: their files
    // are read and their content built only then, which kept them out of
    // the time and memory of the first frame.
    property Window historyWindow: null
    property Window settingsWindow: null
    property T.Popup picker: null

    // Windows of their own rather than dialogs of the main window: either
    // stays open when the main window is closed, and the program ends only
    // when the last of them closes (see raiseWindow()). Made inside the
    // main window's content, as declared windows are: a window whose
    // object parent is the main window itself is closed with it.
    function madeHistoryWindow() {
        if (!historyWindow) {
            historyWindow = Qt.createComponent("HistoryWindow.qml").createObject(mainWindow.contentItem, {
                history: mainWindow.history,
                commands: mainWindow,
                revision: Qt.binding(() => mainWindow.workspace.historyRevision)
            })
            WindowPalette.adoptApplicationPalette(historyWindow)
            historyWindow.itemsPutBack.connect((fropId, count) => {
                mainWindow.workspace.refreshApps()
                mainWindow.workspace.notePutBack(fropId, count)
            })
        }
        return historyWindow
    }

    function madeSettingsWindow() {
        if (!settingsWindow) {
            settingsWindow = Qt.createComponent("SettingsWindow.qml").createObject(mainWindow.contentItem, {
                playFropSound: Qt.binding(() => preferences.playFropSound)
            })
            WindowPalette.adoptApplicationPalette(settingsWindow)
            settingsWindow.playFropSoundToggled.connect((on) => { preferences.playFropSound = on })
            settingsWindow.previewRequested.connect(() => mainWindow.workspace.sound.play())
        }
        return settingsWindow
    }

    function madePicker() {
        if (!picker) {
            picker = Qt.createComponent("ApplicationPicker.qml").createObject(mainWindow.contentItem)
            picker.answered.connect((path) => {
                if (path !== "")
                    workspaceView.focusReviewWhenShown()
                if (mainWindow.chooser)
                    mainWindow.chooser.finish(path === "" ? "" : ViewText.fileUrl(path))
            })
        }
        return picker
    }

    Connections {
        target: mainWindow.chooser
        ignoreUnknownSignals: true
        function onChooseRequested(title, acceptLabel, startFolder) {
            const panel = mainWindow.madePicker()
            panel.title = title
            panel.acceptLabel = acceptLabel
            panel.openAt(startFolder)
        }
    }
}
