import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo

// The main window's content: the toolbar, the sidebar of applications, the
// detail pane, and the drop target over all of it.
Item {
    id: view

    required property var workspace
    property bool playFropSound: true

    // View state; none of it is stored.
    property bool sidebarVisible: false
    property string query: ""
    readonly property bool dropTargeted: dropArea.containsDrag

    readonly property var visibleApps: ViewText.visibleApps(workspace.apps, query)
    // The detail pane needs 390 points; the sidebar gives way down to its own
    // minimum before the window may shrink. The split handle takes a few more.
    readonly property real minimumWidth: 390 + (sidebarVisible ? 175 + 6 : 0)
    readonly property real minimumHeight: 350 + toolBar.implicitHeight

    signal historyRequested()

    objectName: "workspaceView"

    // The list is read each time the sidebar is shown, never at launch.
    onSidebarVisibleChanged: {
        if (sidebarVisible)
            workspace.refreshApps()
    }

    function selectApp(url) {
        if (!url)
            return
        const active = workspace.activeURL
        if (active !== "" && active === url)
            return
        workspace.scan(url)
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
                    text: view.sidebarVisible ? "Hide Sidebar" : "Show Sidebar"
                    checkable: true
                    checked: view.sidebarVisible
                    onToggled: view.sidebarVisible = checked
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "refreshButton"
                    text: "Refresh Applications"
                    visible: view.sidebarVisible
                    enabled: !view.workspace.isLoadingApps && !view.workspace.isFropping
                    ToolTip.visible: hovered
                    ToolTip.text: "Refresh Applications"
                    onClicked: view.workspace.refreshApps()
                }
                ToolButton {
                    objectName: "chooseAppButton"
                    text: "Choose App…"
                    enabled: !view.workspace.isFropping
                    ToolTip.visible: hovered
                    ToolTip.text: "Choose App (Ctrl+O)"
                    onClicked: view.workspace.openPicker()
                }
                ToolButton {
                    objectName: "historyButton"
                    text: "History"
                    ToolTip.visible: hovered
                    ToolTip.text: "Frop History (Ctrl+Y)"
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

            Pane {
                id: sidebar
                objectName: "sidebar"
                visible: view.sidebarVisible
                enabled: !view.workspace.isFropping
                padding: 6
                SplitView.minimumWidth: 175
                // 205 points, less when the detail pane would otherwise be
                // pushed past the window's edge.
                SplitView.preferredWidth: Math.max(175, Math.min(205, splitView.width - 390 - 6))
                SplitView.maximumWidth: 290

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 6

                    TextField {
                        objectName: "searchField"
                        Layout.fillWidth: true
                        placeholderText: "Search Applications"
                        text: view.query
                        onTextEdited: view.query = text
                    }
                    Label {
                        text: "Applications"
                        font.bold: true
                        Accessible.role: Accessible.Heading
                    }
                    ListView {
                        id: appList
                        objectName: "appList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: view.visibleApps
                        currentIndex: {
                            const active = view.workspace.activeURL
                            for (let i = 0; i < view.visibleApps.length; ++i) {
                                if (view.visibleApps[i].url === active)
                                    return i
                            }
                            return -1
                        }
                        delegate: ItemDelegate {
                            id: appRow
                            required property var modelData
                            required property int index
                            objectName: "appRow"
                            width: ListView.view.width
                            text: modelData.name
                            highlighted: ListView.isCurrentItem
                            contentItem: RowLayout {
                                spacing: 6
                                FileIcon {
                                    objectName: "appRowIcon"
                                    url: modelData.url
                                    size: 18
                                    Layout.preferredWidth: 18
                                    Layout.preferredHeight: 18
                                    Accessible.ignored: true
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: appRow.highlighted ? appRow.palette.highlightedText : appRow.palette.text
                                }
                            }
                            ToolTip.visible: hovered
                            ToolTip.text: modelData.url
                            ToolTip.delay: 600
                            onClicked: view.selectApp(modelData.url)
                        }

                        BusyIndicator {
                            objectName: "appListBusy"
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            visible: running
                            running: view.workspace.isLoadingApps && view.workspace.apps.length === 0
                        }
                        Label {
                            objectName: "appListMessage"
                            anchors.centerIn: parent
                            visible: !(view.workspace.isLoadingApps && view.workspace.apps.length === 0)
                                     && view.visibleApps.length === 0
                            text: view.query === "" ? "No applications found" : "No matching applications"
                            opacity: 0.6
                        }
                    }
                }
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
                            Label {
                                text: "⚠"
                                color: "orange"
                                Layout.alignment: Qt.AlignTop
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

                    Loader {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        sourceComponent: view.workspace.review ? reviewComponent : intakeComponent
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
                PhaserShot {
                    anchors.fill: parent
                    trigger: view.workspace.fropPulse
                    reduceMotion: MotionPreference.reduceMotion
                }
            }
        }
    }

    Component {
        id: reviewComponent
        ReviewPane {
            workspace: view.workspace
            playFropSound: view.playFropSound
        }
    }
    Component {
        id: intakeComponent
        IntakeArea {
            workspace: view.workspace
            dropTargeted: view.dropTargeted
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
