import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Skarbo.History

// The History window's content: the past frops by day in a sidebar, the
// selected one in the detail column. Shows exactly one of: the failed
// load, the first load under way, or the loaded history (with a notice
// line when some files could not be read).
Item {
    id: view

    // The state behind the view, which the view turns on for as long as it
    // lives: each opening of the window starts afresh.
    required property FropHistoryModel model
    // The workspace's history revision; each new value reloads. A double
    // holds every revision a session can reach exactly.
    property double revision: 0

    // Whether the split view (and with it the search field) is shown.
    readonly property bool showsSplitView: view.model.state === "list"
    readonly property bool hasSelectedEntry: view.model.selectedEntry.id !== ""

    objectName: "historyView"

    // Where the keyboard starts when the window opens: the list of frops,
    // once it is there.
    function focusStart() {
        if (showsSplitView)
            historySidebar.forceActiveFocus()
    }
    onShowsSplitViewChanged: {
        if (showsSplitView)
            historySidebar.forceActiveFocus()
    }

    // The revision first, so that turning the model on loads once.
    onRevisionChanged: model.revision = revision
    Component.onCompleted: {
        model.revision = revision
        model.active = true
    }
    Component.onDestruction: model.active = false

    // A centred symbol, title and optional description, for the states that
    // have nothing to list.
    component Placeholder: Item {
        id: placeholder

        // The symbol: an icon of the desktop's theme, with our own artwork
        // for when the theme has none (image://theme/<name>?fallback=<file>).
        property url iconSource
        property string title
        property string description

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, placeholder.width - 40)
            spacing: 6

            IconImage {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                source: placeholder.iconSource
                sourceSize: Qt.size(40, 40)
                color: palette.text
                opacity: 0.45
                Accessible.ignored: true
            }
            Label {
                objectName: "historyPlaceholderTitle"
                Layout.fillWidth: true
                Layout.maximumWidth: placeholder.width - 40
                horizontalAlignment: Text.AlignHCenter
                text: placeholder.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Label {
                objectName: "historyPlaceholderDescription"
                visible: text !== ""
                Layout.fillWidth: true
                Layout.maximumWidth: placeholder.width - 40
                horizontalAlignment: Text.AlignHCenter
                text: placeholder.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                opacity: 0.7
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Placeholder {
            objectName: "historyUnavailable"
            visible: view.model.state === "loadFailed"
            Layout.fillWidth: true
            Layout.fillHeight: true
            iconSource: "image://theme/dialog-warning-symbolic?fallback=warning.svg"
            title: qsTr("History Unavailable")
            description: view.model.loadError
        }

        Item {
            visible: view.model.state === "loading"
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: parent.visible
                Accessible.name: qsTr("Loading Frop History")
            }
        }

        RowLayout {
            objectName: "historyNotice"
            visible: (view.model.state === "empty" || view.model.state === "list") && view.model.unreadableNotice !== ""
            Layout.fillWidth: true
            Layout.margins: 10
            spacing: 6

            IconImage {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                source: "image://theme/dialog-warning-symbolic?fallback=warning.svg"
                sourceSize: Qt.size(14, 14)
                color: Tints.warning(palette)
                Accessible.ignored: true
            }
            Label {
                objectName: "historyNoticeText"
                Layout.fillWidth: true
                text: view.model.unreadableNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
            }
        }
        Rectangle {
            objectName: "historyNoticeDivider"
            visible: (view.model.state === "empty" || view.model.state === "list") && view.model.unreadableNotice !== ""
            Layout.fillWidth: true
            implicitHeight: 1
            color: palette.mid
        }

        Placeholder {
            objectName: "noFropsPlaceholder"
            visible: view.model.state === "empty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            iconSource: "image://theme/document-open-recent-symbolic?fallback=history.svg"
            title: qsTr("No Frops Yet")
            description: qsTr("Files you move to the Trash with Skarbo appear here.")
        }

        SplitView {
            objectName: "historySplitView"
            visible: view.showsSplitView
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            Pane {
                objectName: "historySidebarColumn"
                padding: 0
                SplitView.minimumWidth: 155
                SplitView.preferredWidth: 200
                SplitView.maximumWidth: 280

                HistorySidebar {
                    id: historySidebar
                    anchors.fill: parent
                    history: view.model
                }
            }

            Item {
                SplitView.fillWidth: true
                SplitView.minimumWidth: 380

                HistoryEntryDetail {
                    anchors.fill: parent
                    visible: view.hasSelectedEntry
                    history: view.model
                }
                Placeholder {
                    objectName: "noResultsPlaceholder"
                    visible: !view.hasSelectedEntry && !view.model.hasVisibleEntries
                    anchors.fill: parent
                    iconSource: "image://theme/edit-find-symbolic?fallback=search.svg"
                    // The query as typed, spaces and all.
                    title: qsTr("No Results for “%1”").arg(view.model.query)
                    description: qsTr("Check the spelling or try a new search.")
                }
                Placeholder {
                    objectName: "selectFropPlaceholder"
                    visible: !view.hasSelectedEntry && view.model.hasVisibleEntries
                    anchors.fill: parent
                    iconSource: "image://theme/sidebar-show-symbolic?fallback=select-entry.svg"
                    title: qsTr("Select a Frop")
                }
            }
        }
    }

    // Raised when a moved item is no longer what sits at its recorded Trash
    // location. Open while the model says so, in every state of the view.
    Dialog {
        id: revealAlert

        objectName: "revealAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, view.width - 40)
        modal: true
        focus: true
        title: view.model.noFileManager ? qsTr("No File Manager") : qsTr("Trash Item Unavailable")

        Label {
            objectName: "revealAlertMessage"
            width: revealAlert.availableWidth
            text: view.model.noFileManager
                  ? qsTr("No file manager answered, and nothing on this desktop opens folders. The item is still in the Trash.")
                  : qsTr("The item is no longer available at its recorded location.")
            wrapMode: Text.Wrap

            // Return and Enter press "OK", the default button, as Escape does.
            Shortcut {
                sequences: ["Return", "Enter"]
                enabled: revealAlert.opened
                onActivated: revealAlert.reject()
            }
        }

        footer: DialogButtonBox {
            Button {
                objectName: "revealAlertOkButton"
                text: qsTr("OK")
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }

        onClosed: view.model.showRevealError = false
    }

    Connections {
        target: view.model
        function onShowRevealErrorChanged() {
            if (view.model.showRevealError)
                revealAlert.open()
            else
                revealAlert.close()
        }
    }
}
