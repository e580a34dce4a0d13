import QtQuick
import QtQuick.Controls

// The menus of the main window and of the History window: the same commands
// from whichever window is in front, so the main window can be brought back
// after it was closed.
MenuBar {
    id: bar

    // What carries the commands out: the main window (chooseApp(),
    // openHistory(), openSettings(), showMainWindow(), workspace, keys).
    required property var commands
    // The window these menus belong to: "Close Window" closes it.
    required property var ownerWindow
    // Set on the History window's menus, so each item has one name per window.
    property string namePrefix: ""

    // Qt leaves a menu's title highlighted after the menu is shut with
    // Escape, until the pointer passes over it again; a closed menu's title
    // goes back to normal at once.
    function menuClosed(menu) {
        for (let i = 0; i < count; ++i) {
            const title = itemAt(i)
            if (title && title.menu === menu)
                title.highlighted = false
        }
    }

    // A menu's title as screen readers say it: without the "&" that marks
    // its access key ("&&" stands for a real "&").
    function plainTitle(title) {
        return title.replace(/&(.)/g, "$1")
    }

    // The titles in the bar, named without their access-key marks.
    delegate: MenuBarItem {
        objectName: bar.nameOf("menuBarItem")
        Accessible.name: bar.plainTitle(text)
    }

    function nameOf(base) {
        return namePrefix === "" ? base : namePrefix + base.charAt(0).toUpperCase() + base.slice(1)
    }

    Menu {
        id: fileMenu
        title: qsTr("&File")
        onClosed: bar.menuClosed(fileMenu)
        CommandMenuItem {
            objectName: bar.nameOf("chooseAppMenuItem")
            text: qsTr("Choose App…")
            shortcutText: bar.commands.keys.chooseApp
            enabled: !bar.commands.workspace.isFropping
            onTriggered: bar.commands.chooseApp()
        }
        MenuSeparator {}
        CommandMenuItem {
            objectName: bar.nameOf("settingsMenuItem")
            text: qsTr("Settings…")
            shortcutText: bar.commands.keys.settings
            onTriggered: bar.commands.openSettings()
        }
        MenuSeparator {}
        CommandMenuItem {
            objectName: bar.nameOf("closeWindowMenuItem")
            text: qsTr("Close Window")
            shortcutText: bar.commands.keys.closeWindow
            onTriggered: bar.ownerWindow.close()
        }
        CommandMenuItem {
            objectName: bar.nameOf("quitMenuItem")
            text: qsTr("Quit")
            shortcutText: bar.commands.keys.quit
            onTriggered: Qt.quit()
        }
    }
    Menu {
        id: windowMenu
        title: qsTr("&Window")
        onClosed: bar.menuClosed(windowMenu)
        CommandMenuItem {
            objectName: bar.nameOf("mainWindowMenuItem")
            text: qsTr("Skarbo")
            onTriggered: bar.commands.showMainWindow()
        }
        CommandMenuItem {
            objectName: bar.nameOf("historyMenuItem")
            text: qsTr("Frop History")
            shortcutText: bar.commands.keys.history
            onTriggered: bar.commands.openHistory()
        }
    }
    Menu {
        id: helpMenu
        title: qsTr("&Help")
        onClosed: bar.menuClosed(helpMenu)
        CommandMenuItem {
            objectName: bar.nameOf("aboutMenuItem")
            text: qsTr("About Skarbo")
            onTriggered: aboutDialog.open()
        }
    }

    Dialog {
        id: aboutDialog
        objectName: bar.nameOf("aboutDialog")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: qsTr("About Skarbo")
        standardButtons: Dialog.Close

        Column {
            spacing: 6
            Label {
                text: qsTr("Skarbo")
                font.bold: true
                Accessible.name: text
            }
            Label {
                objectName: bar.nameOf("aboutVersion")
                text: qsTr("Version %1").arg(Qt.application.version)
                Accessible.name: text
            }
            Label {
                text: qsTr("Remove an application and the files it left behind")
                Accessible.name: text
            }
            Label {
                text: qsTr("Free software under the MIT licence")
                Accessible.name: text
            }
        }
    }
}
