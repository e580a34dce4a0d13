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

    // View state; none of it is stored.
    property bool sidebarVisible: false
    property string query: ""
    readonly property bool dropTargeted: dropArea.containsDrag

    readonly property var visibleApps: ViewText.visibleApps(workspace.apps, query)
    // The detail pane needs 390 points; the sidebar gives way down to its own
    // minimum before the window may shrink. The split handle takes a few more.
    readonly property real minimumWidth: 390 + (sidebarVisible ? 175 + 6 : 0)
    readonly property real minimumHeight: 350 + toolBar.implicitHeight

    // The key equivalents of the two commands, for the tooltips.
    property string chooseAppKeys: "Ctrl+O"
    property string historyKeys: "Ctrl+Y"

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
                    text: view.sidebarVisible ? qsTr("Hide Sidebar") : qsTr("Show Sidebar")
                    display: AbstractButton.IconOnly
                    icon.name: "sidebar-show"
                    icon.source: "qrc:/icons/sidebar.svg"
                    icon.color: palette.buttonText
                    checkable: true
                    checked: view.sidebarVisible
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    onToggled: view.sidebarVisible = checked
                }
                ToolButton {
                    objectName: "refreshButton"
                    text: qsTr("Refresh Applications")
                    display: AbstractButton.IconOnly
                    icon.name: "view-refresh"
                    icon.source: "qrc:/icons/refresh.svg"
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
                    icon.name: "document-open"
                    icon.source: "qrc:/icons/open.svg"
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
                    icon.name: "document-open-recent"
                    icon.source: "qrc:/icons/history.svg"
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
                        placeholderText: qsTr("Search Applications")
                        Accessible.name: placeholderText
                        text: view.query
                        onTextEdited: view.query = text
                        Keys.onDownPressed: appList.forceActiveFocus()
                    }
                    Label {
                        text: qsTr("Applications")
                        font.bold: true
                        Accessible.role: Accessible.Heading
                    }
                    // The selected row is the application under review. Up
                    // and Down select the row above or below, which scans it;
                    // with nothing selected, Return or Space selects the
                    // first row.
                    ListView {
                        id: appList

                        // Selects the row `step` rows away from the selected one.
                        function selectStep(step) {
                            const count = view.visibleApps.length
                            if (count === 0)
                                return
                            const next = currentIndex < 0 ? (step < 0 ? count - 1 : 0)
                                                          : Math.max(0, Math.min(count - 1, currentIndex + step))
                            view.selectApp(view.visibleApps[next].url)
                        }

                        objectName: "appList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        activeFocusOnTab: true
                        keyNavigationEnabled: false
                        highlightMoveDuration: 0
                        boundsBehavior: Flickable.StopAtBounds
                        model: view.visibleApps
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Applications")
                        currentIndex: {
                            const active = view.workspace.activeURL
                            for (let i = 0; i < view.visibleApps.length; ++i) {
                                if (view.visibleApps[i].url === active)
                                    return i
                            }
                            return -1
                        }
                        onCurrentIndexChanged: {
                            if (currentIndex >= 0)
                                positionViewAtIndex(currentIndex, ListView.Contain)
                        }
                        Keys.onUpPressed: selectStep(-1)
                        Keys.onDownPressed: selectStep(1)
                        Keys.onReturnPressed: selectStep(0)
                        Keys.onEnterPressed: selectStep(0)
                        Keys.onSpacePressed: selectStep(0)

                        ScrollBar.vertical: ScrollBar {
                            objectName: "appListScrollBar"
                            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        }

                        // The list's own background fills the column, rows or not.
                        Rectangle {
                            parent: appList
                            anchors.fill: parent
                            z: -1
                            color: palette.base
                        }
                        // Shows where the keyboard is while the list has it.
                        Rectangle {
                            objectName: "appListFocusFrame"
                            parent: appList
                            anchors.fill: parent
                            z: 2
                            visible: appList.activeFocus
                            color: "transparent"
                            radius: 3
                            border.width: 1
                            border.color: palette.highlight
                        }
                        delegate: ItemDelegate {
                            id: appRow
                            required property var modelData
                            required property int index
                            objectName: "appRow"
                            width: ListView.view.width
                                   - (appList.ScrollBar.vertical.visible ? appList.ScrollBar.vertical.width : 0)
                            focusPolicy: Qt.NoFocus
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
                            Accessible.name: qsTr("Loading Applications")
                        }
                        Label {
                            objectName: "appListMessage"
                            anchors.centerIn: parent
                            visible: !(view.workspace.isLoadingApps && view.workspace.apps.length === 0)
                                     && view.visibleApps.length === 0
                            text: view.query === "" ? qsTr("No applications found") : qsTr("No matching applications")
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
                            IconImage {
                                Layout.alignment: Qt.AlignTop
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                name: "dialog-warning"
                                source: "qrc:/icons/warning.svg"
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
