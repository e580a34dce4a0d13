import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo.History

// The window of past frops. One instance; opening it again brings it to the
// front. Its content lives only while the window is shown: closing it drops
// the view with its search and selection, and the next opening starts afresh
// and reads the history again.
ApplicationWindow {
    id: historyWindow

    // The workspace's history revision: a new value means a new frop. A
    // double, so a 64-bit counter passes through unchanged in practice.
    property double revision: 0

    // Items went back from the Trash: the application list may have changed.
    signal itemsPutBack()

    // The view while the window is shown; null otherwise.
    readonly property var view: content.item

    objectName: "historyWindow"
    title: "Frop History"
    width: 800
    height: 510
    minimumWidth: 670
    minimumHeight: 385
    visible: false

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
                placeholderText: "Search History"
                Accessible.name: "Search History"
                text: historyWindow.view ? historyWindow.view.model.query : ""
                onTextEdited: {
                    if (historyWindow.view)
                        historyWindow.view.model.query = text
                }
            }
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: historyWindow.visible
        sourceComponent: Component {
            FropHistoryView {
                id: historyView
                revision: historyWindow.revision

                Connections {
                    target: historyView.model
                    function onPutBackFinished(count) {
                        if (count > 0)
                            historyWindow.itemsPutBack()
                    }
                }
            }
        }
    }
}
