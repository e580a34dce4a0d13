import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Skarbo.History

// The window of past frops. One instance; opening it again brings it to the
// front. Its content lives only while the window is shown: closing it drops
// the view with its search and selection, and the next opening starts afresh
// and reads the history again.
ApplicationWindow {
    id: historyWindow

    // The state behind the window's view, made by the program.
    required property FropHistoryModel history
    // The workspace's history revision: a new value means a new frop. A
    // double, so a 64-bit counter passes through unchanged in practice.
    property double revision: 0

    // Items of the frop `fropId` went back from the Trash: the application
    // list may have changed, and what the main window says of that frop.
    signal itemsPutBack(string fropId, int count)

    // The view while the window is shown; null otherwise.
    readonly property FropHistoryView view: content.item
    // The main window, which carries out the menu commands.
    property var commands: null
    // Whether the window has been given its place on the screen.
    property bool placed: false

    // What fits on the screen, with room left for the title bar: at a large
    // scale factor the screen can be smaller than the sizes below.
    readonly property size maximumFit: Qt.size(Math.max(320, Screen.desktopAvailableWidth),
                                               Math.max(240, Screen.desktopAvailableHeight - 40))

    objectName: "historyWindow"
    title: qsTr("Frop History")
    // 800 × 510, and at least 670 × 385, as far as the screen allows.
    width: Math.min(800, maximumFit.width)
    height: Math.min(510, maximumFit.height)
    minimumWidth: Math.min(670, maximumFit.width)
    minimumHeight: Math.min(385, maximumFit.height)
    visible: false

    // The program's menus, when there is a main window to carry them out.
    menuBar: Loader {
        active: historyWindow.commands !== null
        sourceComponent: AppMenuBar {
            commands: historyWindow.commands
            ownerWindow: historyWindow
            namePrefix: "historyWindow"
        }
    }

    Shortcut {
        sequence: "Ctrl+W"
        context: Qt.WindowShortcut
        onActivated: historyWindow.close()
    }

    // The search field exists only while the list is shown.
    header: ToolBar {
        visible: historyWindow.view !== null && historyWindow.view.showsSplitView

        RowLayout {
            anchors.fill: parent
            spacing: 4

            Item {
                Layout.fillWidth: true
            }
            TextField {
                objectName: "historySearchField"
                Layout.preferredWidth: 220
                Layout.rightMargin: 4
                placeholderText: qsTr("Search History")
                Accessible.name: placeholderText
                text: historyWindow.view ? historyWindow.history.query : ""
                onTextEdited: {
                    if (historyWindow.view)
                        historyWindow.history.query = text
                }
            }
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: historyWindow.visible
        // The window opens with the keyboard on its list, not on nothing.
        onLoaded: item.focusStart()
        sourceComponent: Component {
            FropHistoryView {
                id: historyView
                model: historyWindow.history
                revision: historyWindow.revision

                Connections {
                    target: historyView.model
                    function onPutBackFinished(count, fropId) {
                        if (count > 0)
                            historyWindow.itemsPutBack(fropId, count)
                    }
                }
            }
        }
    }
}
