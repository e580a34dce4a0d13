import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Skarbo
import Skarbo.History
import Skarbo.Workspace

// The main window's content: the toolbar, the sidebar of applications, the
// detail pane, and the drop target over all of it.
Item {
    id: view

    required property Workspace workspace
    property bool playFropSound: true

    // View state; none of it is stored. The sidebar is shown from launch:
    // the installed applications are the first thing to pick from.
    property bool sidebarVisible: true
    readonly property bool dropTargeted: dropArea.containsDrag

    // The detail pane needs 390 points; the sidebar gives way down to its own
    // minimum before the window may shrink. The split handle takes a few more.
    readonly property real minimumWidth: 390 + (sidebarVisible ? 175 + 6 : 0)
    readonly property real minimumHeight: 350 + toolBar.implicitHeight

    // The key equivalents of the two commands, for the tooltips.
    property string chooseAppKeys: "Ctrl+O"
    property string historyKeys: "Ctrl+Y"

    signal historyRequested()

    objectName: "workspaceView"

    // Find goes to the filter of a long review when there is one; otherwise
    // it shows the sidebar and puts the keyboard in its search field.
    Shortcut {
        objectName: "findShortcut"
        sequence: StandardKey.Find
        enabled: !view.workspace.isFropping
        onActivated: {
            const review = detailLoader.item
            if (review && review.focusFilter && review.focusFilter())
                return
            view.sidebarVisible = true
            sidebar.focusSearch()
        }
    }
    // F9 shows or hides the sidebar, as in the desktop's file managers.
    Shortcut {
        objectName: "sidebarShortcut"
        sequence: "F9"
        onActivated: view.sidebarVisible = !view.sidebarVisible
    }

    // The keyboard goes to the review that a choice in the picker brings,
    // rather than staying on a control the picker covered.
    property bool focusNextReview: false
    function focusReviewWhenShown() {
        focusNextReview = true
        if (detailLoader.item && detailLoader.item.focusList)
            detailLoader.item.focusList()
    }

    // Undo puts the frop just completed back from the Trash.
    Shortcut {
        id: undoShortcut
        objectName: "undoShortcut"
        sequences: [StandardKey.Undo]
        enabled: !!view.workspace.completed && view.workspace.completed.canUndo && !view.workspace.isFropping
                 && !view.workspace.isPuttingBack && !view.workspace.review
        onActivated: view.workspace.undoFrop()
    }

    // The list is read each time the sidebar is shown, at launch too.
    onSidebarVisibleChanged: {
        if (sidebarVisible)
            workspace.refreshApps()
    }
    Component.onCompleted: {
        if (sidebarVisible)
            workspace.refreshApps()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            id: toolBar
            Layout.fillWidth: true

            RowLayout {
                anchors.fill: parent
                spacing: 4

                ToolButton {
                    objectName: "sidebarButton"
                    text: view.sidebarVisible ? qsTr("Hide Sidebar") : qsTr("Show Sidebar")
                    display: AbstractButton.IconOnly
                    icon.source: "image://theme/sidebar-show-symbolic?fallback=sidebar.svg"
                    icon.color: palette.buttonText
                    checkable: true
                    checked: view.sidebarVisible
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("%1 (%2)").arg(text).arg(sidebarShortcutText.nativeText)
                    onToggled: view.sidebarVisible = checked
                    // The key's name as the desktop writes it.
                    Shortcut {
                        id: sidebarShortcutText
                        sequence: "F9"
                        enabled: false
                    }
                }
                ToolButton {
                    objectName: "refreshButton"
                    text: qsTr("Refresh Applications")
                    display: AbstractButton.IconOnly
                    icon.source: "image://theme/view-refresh-symbolic?fallback=refresh.svg"
                    icon.color: palette.buttonText
                    visible: view.sidebarVisible
                    enabled: !view.workspace.isLoadingApps && !view.workspace.isFropping
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    onClicked: view.workspace.refreshApps()
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "chooseAppButton"
                    text: qsTr("Choose App…")
                    display: AbstractButton.IconOnly
                    icon.source: "image://theme/document-open-symbolic?fallback=open.svg"
                    icon.color: palette.buttonText
                    enabled: !view.workspace.isFropping
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Choose App (%1)").arg(view.chooseAppKeys)
                    onClicked: view.workspace.openPicker()
                }
                ToolButton {
                    objectName: "historyButton"
                    text: qsTr("History")
                    display: AbstractButton.IconOnly
                    icon.source: "image://theme/document-open-recent-symbolic?fallback=history.svg"
                    icon.color: palette.buttonText
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Frop History (%1)").arg(view.historyKeys)
                    onClicked: view.historyRequested()
                }
            }
        }

        SplitView {
            id: splitView
            objectName: "splitView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            ApplicationSidebar {
                id: sidebar
                objectName: "sidebar"
                workspace: view.workspace
                visible: view.sidebarVisible
                SplitView.minimumWidth: 175
                // 205 points, less when the detail pane would otherwise be
                // pushed past the window's edge.
                SplitView.preferredWidth: Math.max(175, Math.min(205, splitView.width - 390 - 6))
                SplitView.maximumWidth: 290
            }

            // The detail pane with its two overlays.
            Item {
                SplitView.fillWidth: true
                SplitView.minimumWidth: 390

                ColumnLayout {
                    id: detail
                    objectName: "detailPane"
                    anchors.fill: parent
                    spacing: 0

                    Pane {
                        objectName: "noticeBanner"
                        visible: view.workspace.notice !== ""
                        Layout.fillWidth: true
                        padding: 12

                        RowLayout {
                            anchors.fill: parent
                            spacing: 8
                            IconImage {
                                Layout.alignment: Qt.AlignTop
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                source: "image://theme/dialog-warning-symbolic?fallback=warning.svg"
                                sourceSize: Qt.size(16, 16)
                                color: Tints.warning(palette)
                                Accessible.ignored: true
                            }
                            Label {
                                objectName: "noticeText"
                                text: view.workspace.notice
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                    Rectangle {
                        visible: view.workspace.notice !== ""
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: palette.mid
                    }

                    // The review pane's file is read when the first review
                    // comes rather than with the window: most launches show
                    // the intake area first, and the review is the largest
                    // view of the program.
                    Loader {
                        id: detailLoader
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        function showCurrent() {
                            if (!view.workspace.review) {
                                sourceComponent = intakeComponent
                            } else if (!item || item.objectName !== "reviewPane") {
                                setSource("ReviewPane.qml", {
                                    workspace: view.workspace,
                                    playFropSound: Qt.binding(() => view.playFropSound)
                                })
                            }
                        }
                        Component.onCompleted: showCurrent()
                        Connections {
                            target: view.workspace
                            function onReviewChanged() { detailLoader.showCurrent() }
                        }
                        onLoaded: {
                            if (view.focusNextReview && item.focusList) {
                                view.focusNextReview = false
                                item.focusList()
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "dropHighlight"
                    anchors.fill: parent
                    anchors.margins: 8
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: palette.highlight
                    visible: view.dropTargeted && !view.workspace.isFropping
                    Accessible.ignored: true
                }
                // Beneath the pane's content: the shot passes behind the
                // "Moved to Trash" text rather than over it.
                PhaserShot {
                    z: -1
                    anchors.fill: parent
                    trigger: view.workspace.fropPulse
                    // The desktop is asked once the window is out: its
                    // settings library and the threads it starts have no
                    // place in the first frame, and no shot is fired before.
                    reduceMotion: sidebar.windowShown && MotionPreference.reduceMotion
                }
            }
        }
    }

    Component {
        id: intakeComponent
        IntakeArea {
            workspace: view.workspace
            chooseAppKeys: view.chooseAppKeys
            dropTargeted: view.dropTargeted
            undoKeys: undoShortcut.nativeText
        }
    }

    // One file URL dropped anywhere on the window is scanned; the workspace
    // tells whether it is a usable application.
    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: (drag) => {
            if (!drag.hasUrls)
                drag.accepted = false
        }
        onDropped: (drop) => {
            if (view.workspace.isFropping || drop.urls.length !== 1 || !ViewText.isFileUrl(drop.urls[0])) {
                drop.accepted = false
                return
            }
            drop.accept(Qt.CopyAction)
            view.workspace.scan(drop.urls[0].toString())
        }
    }
}
