import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Qt.labs.settings
import Skarbo

// The main window, with the History and settings windows it opens and the
// menu commands.
ApplicationWindow {
    id: mainWindow

    required property var workspace
    // The application panel's bridge; absent when nothing can choose.
    property var chooser: null

    objectName: "mainWindow"
    title: "Skarbo"
    width: 580
    height: 430
    minimumWidth: workspaceView.minimumWidth
    minimumHeight: workspaceView.minimumHeight + (menuBar ? menuBar.implicitHeight : 0)
    visible: true

    Settings {
        id: preferences
        property bool playFropSound: true
    }

    function raiseWindow(window) {
        window.show()
        window.raise()
        window.requestActivate()
    }

    function chooseApp() {
        if (workspace.isFropping)
            return
        raiseWindow(mainWindow)
        workspace.openPicker()
    }

    function openHistory() {
        raiseWindow(historyWindow)
    }

    function openSettings() {
        raiseWindow(settingsWindow)
    }

    menuBar: MenuBar {
        Menu {
            title: "File"
            CommandMenuItem {
                objectName: "chooseAppMenuItem"
                text: "Choose App…"
                shortcutText: chooseAppShortcut.nativeText
                enabled: !mainWindow.workspace.isFropping
                onTriggered: mainWindow.chooseApp()
            }
            MenuSeparator {}
            CommandMenuItem {
                text: "Settings…"
                shortcutText: settingsShortcut.nativeText
                onTriggered: mainWindow.openSettings()
            }
            CommandMenuItem {
                text: "Quit"
                shortcutText: quitShortcut.nativeText
                onTriggered: Qt.quit()
            }
        }
        Menu {
            title: "Window"
            CommandMenuItem {
                objectName: "historyMenuItem"
                text: "Frop History"
                shortcutText: historyShortcut.nativeText
                onTriggered: mainWindow.openHistory()
            }
        }
    }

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

    WorkspaceView {
        id: workspaceView
        anchors.fill: parent
        workspace: mainWindow.workspace
        playFropSound: preferences.playFropSound
        onHistoryRequested: mainWindow.openHistory()
    }

    HistoryWindow {
        id: historyWindow
        revision: mainWindow.workspace.historyRevision
        onItemsPutBack: mainWindow.workspace.refreshApps()
    }

    SettingsWindow {
        id: settingsWindow
        playFropSound: preferences.playFropSound
        onPlayFropSoundToggled: (on) => { preferences.playFropSound = on }
        onPreviewRequested: mainWindow.workspace.sound.play()
    }

    FolderDialog {
        id: chooserDialog
        objectName: "chooserDialog"
        title: "Choose an application"
        acceptLabel: "Scan"
        onAccepted: mainWindow.chooser.finish(selectedFolder)
        onRejected: mainWindow.chooser.finish("")
    }

    Connections {
        target: mainWindow.chooser
        ignoreUnknownSignals: true
        function onChooseRequested(title, acceptLabel, startFolder) {
            chooserDialog.title = title
            chooserDialog.acceptLabel = acceptLabel
            chooserDialog.currentFolder = startFolder
            chooserDialog.open()
        }
    }
}
