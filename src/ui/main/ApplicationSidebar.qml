import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo
import Skarbo.Workspace

// The main window's sidebar: the installed applications, filtered by the
// search field above them. The selected row is the application under
// review; selecting another row scans it.
Pane {
    id: sidebar

    required property Workspace workspace

    // The search field's text; not stored.
    property string query: ""
    // The applications, once the window has shown its first frame: the list
    // is read on a worker while the window loads, and a list read before
    // that frame would be laid out in it and hold it back. Until then the
    // list shows as still loading.
    property bool windowShown: false
    readonly property bool loading: !windowShown || workspace.isLoadingApps
    readonly property bool listEmpty: !windowShown || workspace.apps.length === 0
    readonly property list<installedApp> visibleApps: windowShown ? ViewText.visibleApps(workspace.apps, query) : []
    // Names that two or more applications bear: their rows show the folder
    // as well, so that two copies can be told apart.
    readonly property var repeatedNames: windowShown ? ViewText.repeatedNames(workspace.apps) : []

    // Once the frame is out, not inside its swap.
    function showApps() {
        windowShown = true
    }
    Connections {
        target: sidebar.Window.window
        enabled: !sidebar.windowShown
        function onFrameSwapped() { Qt.callLater(sidebar.showApps) }
    }

    // Scans the application, unless it is the one under review or scan.
    function selectApp(url) {
        if (!url)
            return
        const active = workspace.activeURL
        if (active !== "" && active === url)
            return
        workspace.scan(url)
    }

    // Puts the keyboard in the search field, its text selected for a new search.
    function focusSearch() {
        searchField.forceActiveFocus()
        searchField.selectAll()
    }

    enabled: !workspace.isFropping
    padding: 6

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        TextField {
            id: searchField
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: qsTr("Search Applications")
            Accessible.name: placeholderText
            text: sidebar.query
            onTextEdited: sidebar.query = text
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
                const count = sidebar.visibleApps.length
                if (count === 0)
                    return
                const next = currentIndex < 0 ? (step < 0 ? count - 1 : 0)
                                              : Math.max(0, Math.min(count - 1, currentIndex + step))
                sidebar.selectApp(sidebar.visibleApps[next].url)
            }

            objectName: "appList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            model: sidebar.visibleApps
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Applications")
            currentIndex: ViewText.indexOfApp(sidebar.visibleApps, sidebar.workspace.activeURL)
            onCurrentIndexChanged: {
                if (currentIndex >= 0)
                    positionViewAtIndex(currentIndex, ListView.Contain)
            }
            function selectIndex(index) {
                if (count > 0)
                    sidebar.selectApp(sidebar.visibleApps[Math.max(0, Math.min(count - 1, index))].url)
            }
            // The rows one page holds, less one kept in sight across the turn.
            function pageStep() {
                // Rows differ in height: the average one keeps every page alike.
            const rowHeight = count > 0 ? contentHeight / count : 1
                return Math.max(1, Math.floor(height / Math.max(1, rowHeight)) - 1)
            }

            // Letters typed in quick succession select the first application
            // whose name starts with them.
            property string typed: ""
            Timer {
                id: typeAheadReset
                interval: 1000
                onTriggered: appList.typed = ""
            }
            function typeAhead(letters) {
                typed += letters.toLowerCase()
                typeAheadReset.restart()
                const apps = sidebar.visibleApps
                const start = typed.length > 1 ? Math.max(0, currentIndex) : currentIndex + 1
                for (let k = 0; k < apps.length; ++k) {
                    const i = (start + k) % apps.length
                    if (apps[i].name.toLowerCase().startsWith(typed)) {
                        sidebar.selectApp(apps[i].url)
                        return true
                    }
                }
                return false
            }

            Keys.onUpPressed: selectStep(-1)
            Keys.onDownPressed: selectStep(1)
            Keys.onPressed: (event) => {
                if ((event.modifiers & ~Qt.ShiftModifier) === Qt.NoModifier && event.text.length === 1
                        && event.text.charCodeAt(0) > 32 && event.key !== Qt.Key_Space) {
                    event.accepted = typeAhead(event.text)
                    return
                }
                if (event.modifiers !== Qt.NoModifier)
                    return
                switch (event.key) {
                case Qt.Key_Home: selectIndex(0); break
                case Qt.Key_End: selectIndex(count - 1); break
                case Qt.Key_PageUp: selectStep(-pageStep()); break
                case Qt.Key_PageDown: selectStep(pageStep()); break
                default: return
                }
                event.accepted = true
            }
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
                required property installedApp modelData
                required property int index
                readonly property bool repeated: sidebar.repeatedNames.indexOf(modelData.name.toLowerCase()) >= 0
                objectName: "appRow"
                Accessible.name: repeated ? qsTr("%1, in %2").arg(modelData.name).arg(ViewText.folderOf(modelData.url))
                                          : modelData.name
                width: ListView.view.width
                       - (appList.ScrollBar.vertical.visible ? appList.ScrollBar.vertical.width : 0)
                focusPolicy: Qt.NoFocus
                // An AppImage's file name rarely says which version it is:
                // its image does, so the row shows it.
                text: modelData.format === "appImage" && modelData.version
                      ? qsTr("%1 %2", "an AppImage's name and version").arg(modelData.name).arg(modelData.version)
                      : modelData.name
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
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "appRowName"
                            Layout.fillWidth: true
                            text: appRow.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: appRow.highlighted ? appRow.palette.highlightedText : appRow.palette.text
                        }
                        Label {
                            objectName: "appRowFolder"
                            visible: appRow.repeated
                            Layout.fillWidth: true
                            text: appRow.repeated ? ViewText.folderOf(modelData.url) : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            font.pixelSize: 11
                            color: appRow.highlighted ? appRow.palette.highlightedText : appRow.palette.text
                        }
                    }
                }
                ToolTip.visible: hovered
                ToolTip.text: modelData.url
                ToolTip.delay: 600
                onClicked: sidebar.selectApp(modelData.url)
            }

            BusyIndicator {
                objectName: "appListBusy"
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: running
                running: sidebar.loading && sidebar.listEmpty
                Accessible.name: qsTr("Loading Applications")
            }
            Label {
                objectName: "appListMessage"
                anchors.centerIn: parent
                visible: !(sidebar.loading && sidebar.listEmpty)
                         && sidebar.visibleApps.length === 0
                text: sidebar.query === "" ? qsTr("No applications found") : qsTr("No matching applications")
                opacity: 0.6
            }
        }
    }
}
