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

    readonly property list<historyRow> rows: history.sidebarRows

    // The row of the entry with this id; -1 when it is not listed.
    function rowOf(id) {
        if (id === "")
            return -1
        for (let i = 0; i < rows.length; ++i) {
            if (!rows[i].header && rows[i].id === id)
                return i
        }
        return -1
    }

    // Selects the nearest entry row before (step -1) or after (step 1) the
    // current one; the day titles are passed over.
    function step(direction) {
        let i = currentIndex
        for (;;) {
            i += direction
            if (i < 0 || i >= rows.length)
                return
            if (!rows[i].header) {
                history.selectedFrop = rows[i].id
                return
            }
        }
    }

    // Brings the row into view with its day's title when that is the row
    // just above it.
    function reveal(index) {
        if (index < 0 || index >= rows.length)
            return
        if (index > 0 && rows[index - 1].header)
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
    currentIndex: rowOf(history.selectedFrop)
    model: rows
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

        required property historyRow modelData
        required property int index
        readonly property bool isHeader: modelData.header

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
            text: row.isHeader ? row.modelData.title : ""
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
            text: row.isHeader ? "" : row.modelData.appName
            Accessible.name: row.isHeader ? "" : row.modelData.appName + ", " + row.modelData.timeText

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
                    text: row.isHeader ? "" : row.modelData.timeText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    color: entryRow.highlighted ? entryRow.palette.highlightedText : entryRow.palette.text
                    opacity: 0.7
                }
            }

            ToolTip.visible: hovered && !row.isHeader
            ToolTip.text: row.isHeader ? "" : row.modelData.toolTip
            ToolTip.delay: 600

            onClicked: {
                sidebar.history.selectedFrop = row.modelData.id
                sidebar.forceActiveFocus()
            }
        }
    }
}
