import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo.History

// The History window's sidebar: a title row for each day, latest first, and
// under it one row per frop of that day. Selecting a row selects that frop;
// the selection itself lives in the history model.
ListView {
    id: sidebar

    // The state behind the window.
    required property FropHistoryModel history

    // Selects the nearest entry row before (step -1) or after (step 1) the
    // current one; the day titles are passed over.
    function step(direction) {
        const id = history.fropBeside(currentIndex, direction)
        if (id !== "")
            history.selectedFrop = id
    }

    // Brings the row into view with its day's title when that is the row
    // just above it.
    function reveal(index) {
        if (index < 0 || index >= count)
            return
        if (index > 0 && history.isDayTitle(index - 1))
            positionViewAtIndex(index - 1, ListView.Contain)
        positionViewAtIndex(index, ListView.Contain)
    }

    objectName: "historySidebar"
    clip: true
    focus: true
    activeFocusOnTab: true
    // The view is moved by reveal() alone, never to put the current row at
    // the top and its day's title out of sight.
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds
    // The selection is the model's: the view only follows it, and the keys
    // below write it back, so the binding is never replaced.
    keyNavigationEnabled: false
    highlightMoveDuration: 0
    currentIndex: history.selectedRow
    // Rows are made when they come into sight: a history of any length
    // costs only those.
    model: history.sidebar
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Frops")

    onCurrentIndexChanged: reveal(currentIndex)
    onCountChanged: reveal(currentIndex)
    // The first reveal can come before the list has its height.
    onHeightChanged: reveal(currentIndex)
    onActiveFocusChanged: {
        if (activeFocus)
            reveal(currentIndex)
    }
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    ScrollBar.vertical: ScrollBar {
        objectName: "historySidebarScrollBar"
        policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    // Shows where the keyboard is while the list has it.
    Rectangle {
        parent: sidebar
        anchors.fill: parent
        anchors.margins: 1
        z: 2
        visible: sidebar.activeFocus
        color: "transparent"
        radius: 3
        border.width: 1
        border.color: palette.highlight
    }

    delegate: Item {
        id: row

        required property int index
        required property bool header
        required property string title
        required property string fropId
        required property string appName
        required property string timeText
        required property string toolTip
        readonly property bool isHeader: header

        width: ListView.view.width
        height: isHeader ? dayTitle.implicitHeight : entryRow.implicitHeight

        Label {
            id: dayTitle
            objectName: "historyDayTitle"
            visible: row.isHeader
            width: parent.width
            topPadding: row.index === 0 ? 8 : 14
            bottomPadding: 4
            leftPadding: 12
            rightPadding: 8
            text: row.isHeader ? row.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.DemiBold
            opacity: 0.7
            Accessible.role: Accessible.Heading
        }

        ItemDelegate {
            id: entryRow
            objectName: "historyEntryRow"
            visible: !row.isHeader
            // Inset, so the selection reads as a rounded bar in the column.
            x: 6
            width: parent.width - 12
            topPadding: 5
            bottomPadding: 5
            leftPadding: 8
            rightPadding: 8
            highlighted: row.ListView.isCurrentItem
            text: row.isHeader ? "" : row.appName
            Accessible.name: row.isHeader ? "" : row.appName + ", " + row.timeText

            background: Rectangle {
                radius: 5
                color: entryRow.highlighted ? entryRow.palette.highlight
                                            : entryRow.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
            }
            contentItem: ColumnLayout {
                spacing: 2

                Label {
                    objectName: "historyEntryName"
                    Layout.fillWidth: true
                    text: entryRow.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: entryRow.highlighted ? entryRow.palette.highlightedText : entryRow.palette.text
                }
                Label {
                    objectName: "historyEntryTime"
                    Layout.fillWidth: true
                    text: row.isHeader ? "" : row.timeText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    color: entryRow.highlighted ? entryRow.palette.highlightedText : entryRow.palette.text
                    opacity: 0.7
                }
            }

            ToolTip.visible: hovered && !row.isHeader
            ToolTip.text: row.isHeader ? "" : row.toolTip
            ToolTip.delay: 600

            onClicked: {
                sidebar.history.selectedFrop = row.fropId
                sidebar.forceActiveFocus()
            }
        }
    }
}
