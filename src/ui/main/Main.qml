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
            MenuItem {
                objectName: "chooseAppMenuItem"
                text: "Choose App…"
                enabled: !mainWindow.workspace.isFropping
                onTriggered: mainWindow.chooseApp()
            }
            MenuSeparator {}
            MenuItem {
                text: "Settings…"
                onTriggered: mainWindow.openSettings()
            }
            MenuItem {
                text: "Quit"
                onTriggered: Qt.quit()
            }
        }
        Menu {
            title: "Window"
            MenuItem {
                objectName: "historyMenuItem"
                text: "Frop History"
                onTriggered: mainWindow.openHistory()
            }
        }
    }

    Shortcut {
        objectName: "chooseAppShortcut"
        sequence: "Ctrl+O"
        context: Qt.ApplicationShortcut
        enabled: !mainWindow.workspace.isFropping
        onActivated: mainWindow.chooseApp()
    }
    Shortcut {
        objectName: "historyShortcut"
        sequence: "Ctrl+Y"
        context: Qt.ApplicationShortcut
        onActivated: mainWindow.openHistory()
    }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: mainWindow.openSettings()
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
