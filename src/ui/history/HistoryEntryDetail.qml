import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo.History

// What one frop did: its header, the table of its items with the result of
// each, and the details of the selected item with its two actions.
ColumnLayout {
    id: detail

    // The state behind the window.
    required property FropHistoryModel history

    readonly property historyEntry entry: history.selectedEntry
    readonly property list<historyItem> items: entry.items
    readonly property historyItem item: history.selectedItem
    readonly property bool hasItem: item.originalPath !== ""

    // Column widths: "Kind" and "Result" keep their comfortable widths
    // while the file name, which takes whatever room is left, can still have
    // its smallest width (125); below that the two give way together, down
    // to their own smallest widths (72 and 112). A comfortable width is 99
    // and 137, or more when the longest text of the column needs it in this
    // font, so that no kind or result is cut short when there is room.
    readonly property real columnSpacing: 10
    readonly property real rowInset: 8
    readonly property real cellPadding: 8
    readonly property real rowWidth: table.width - 2 * rowInset - 2 * cellPadding
    readonly property real kindIdeal: Math.max(99, Math.ceil(longestKind.advanceWidth) + 2)
    readonly property real resultIdeal: Math.max(137, Math.ceil(longestResult.advanceWidth) + 2)
    readonly property real ease: Math.max(0, Math.min(1, (rowWidth - 2 * columnSpacing - (125 + 72 + 112))
                                                         / ((kindIdeal + resultIdeal) - (72 + 112))))
    readonly property real kindWidth: 72 + (kindIdeal - 72) * ease
    readonly property real resultWidth: 112 + (resultIdeal - 112) * ease
    readonly property real fileWidth: Math.max(125, rowWidth - 2 * columnSpacing - kindWidth - resultWidth)

    function rowOf(path) {
        if (path === "")
            return -1
        for (let i = 0; i < items.length; ++i) {
            if (items[i].originalPath === path)
                return i
        }
        return -1
    }

    objectName: "historyEntryDetail"
    spacing: 0

    // The table's text as drawn, measured for the column widths above.
    Label {
        id: cellText
        visible: false
    }
    TextMetrics {
        id: longestKind
        font: cellText.font
        text: qsTr("Shared Container")
    }
    TextMetrics {
        id: longestResult
        font: cellText.font
        // The longest result, as the table shows it.
        text: qsTranslate("FropHistory", "Move unconfirmed")
    }

    // Putting back more than one item is confirmed first.
    function requestPutBack(paths, count) {
        if (count > 1)
            askPutBack(paths, count, [])
        else
            history.putBack(paths)
    }
    // Put Back All always asks, with the count and the names of the whole
    // frop: a search may be showing only some of what it moves.
    function requestPutBackAll() {
        askPutBack([], entry.putBackCount, entry.putBackNames)
    }
    function askPutBack(paths, count, names) {
        putBackConfirmation.paths = paths
        putBackConfirmation.count = count
        putBackConfirmation.names = names
        putBackConfirmation.open()
    }

    Dialog {
        id: putBackConfirmation

        property var paths: []
        property int count: 0
        property var names: []
        // The names shown in full; the rest are counted.
        readonly property int shownNames: 8

        objectName: "putBackConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent ? parent.width - 40 : implicitWidth)
        modal: true
        title: count === 1 ? qsTr("Put Back 1 Item?") : qsTr("Put Back %1 Items?").arg(count)
        standardButtons: Dialog.Cancel | Dialog.Ok
        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            Label {
                text: qsTr("They go back to where they were before the frop, the application last.")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                model: putBackConfirmation.names.slice(0, putBackConfirmation.shownNames)
                Label {
                    required property string modelData
                    objectName: "putBackConfirmationName"
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
            }
            Label {
                objectName: "putBackConfirmationMore"
                readonly property int more: putBackConfirmation.names.length - putBackConfirmation.shownNames
                visible: more > 0
                text: qsTr("and %1 more").arg(more)
                opacity: 0.7
            }
        }
        onAccepted: detail.history.putBack(paths)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 14
        spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3

        Label {
            objectName: "historyEntryTitle"
            Layout.fillWidth: true
            text: detail.entry.appName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        Label {
            objectName: "historyEntryDate"
            Layout.fillWidth: true
            text: detail.entry.dateText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            opacity: 0.7
        }
        // A put back under way, item by item, then what it did.
        RowLayout {
            objectName: "putBackProgressRow"
            visible: detail.history.puttingBack
            Layout.fillWidth: true
            spacing: 8
            ProgressBar {
                objectName: "putBackProgress"
                Layout.fillWidth: true
                Layout.maximumWidth: 160
                from: 0
                to: Math.max(1, detail.history.putBackTotal)
                value: detail.history.putBackDone
                indeterminate: detail.history.putBackTotal === 0
                Accessible.name: putBackProgressText.text
            }
            Label {
                id: putBackProgressText
                objectName: "putBackProgressText"
                text: detail.history.putBackTotal > 0
                      ? qsTr("Putting back %1 of %2…").arg(detail.history.putBackDone).arg(detail.history.putBackTotal)
                      : qsTr("Putting back…")
                font.pixelSize: 12
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Label {
            objectName: "putBackSummary"
            visible: !detail.history.puttingBack && text !== ""
            Layout.fillWidth: true
            text: detail.history.putBackSummary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
        Button {
            objectName: "putBackAllButton"
            visible: detail.entry.putBackCount > 0
            enabled: !detail.history.puttingBack
            text: qsTr("Put Back All…")
            font.pixelSize: 12
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Put back every item of this frop still in the Trash")
            onClicked: detail.requestPutBackAll()
        }
    }

    ListView {
        id: table

        // Selects the item before (-1) or after (1) the current one.
        function step(direction) {
            const i = currentIndex + direction
            if (i >= 0 && i < detail.items.length)
                detail.history.selectedFile = detail.items[i].originalPath
        }

        objectName: "historyItemTable"
        Layout.fillWidth: true
        Layout.fillHeight: true
        // The header and about two rows stay in sight however tall the
        // details below grow.
        Layout.minimumHeight: 84
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightMoveDuration: 0
        currentIndex: detail.rowOf(detail.history.selectedFile)
        model: detail.items
        activeFocusOnTab: true
        Accessible.role: Accessible.Table
        Accessible.name: qsTr("Items")

        onCurrentIndexChanged: {
            if (currentIndex >= 0)
                positionViewAtIndex(currentIndex, ListView.Contain)
        }
        Keys.onUpPressed: step(-1)
        Keys.onDownPressed: step(1)

        ScrollBar.vertical: ScrollBar {
            objectName: "historyItemScrollBar"
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // Shows where the keyboard is while the table has it.
        Rectangle {
            parent: table
            anchors.fill: parent
            anchors.margins: 1
            z: 3
            visible: table.activeFocus
            color: "transparent"
            radius: 3
            border.width: 1
            border.color: palette.highlight
        }

        headerPositioning: ListView.OverlayHeader
        header: Rectangle {
            objectName: "historyItemTableHeader"
            z: 2
            width: table.width
            height: headerRow.implicitHeight + 1
            color: palette.window

            RowLayout {
                id: headerRow
                x: detail.rowInset + detail.cellPadding
                width: detail.rowWidth
                spacing: detail.columnSpacing

                Repeater {
                    model: [
                        { title: qsTr("File"), width: detail.fileWidth },
                        { title: qsTr("Kind"), width: detail.kindWidth },
                        { title: qsTr("Result"), width: detail.resultWidth }
                    ]
                    Label {
                        required property var modelData
                        objectName: "historyColumnTitle"
                        Layout.preferredWidth: modelData.width
                        topPadding: 4
                        bottomPadding: 4
                        text: modelData.title
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        opacity: 0.7
                        Accessible.role: Accessible.ColumnHeader
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: detail.rowInset
                width: parent.width - 2 * detail.rowInset
                height: 1
                color: palette.mid
                opacity: 0.6
            }
        }

        delegate: ItemDelegate {
            id: itemRow

            required property historyItem modelData
            required property int index

            objectName: "historyItemRow"
            x: detail.rowInset
            width: ListView.view.width - 2 * detail.rowInset
            topPadding: 4
            bottomPadding: 4
            leftPadding: detail.cellPadding
            rightPadding: detail.cellPadding
            highlighted: ListView.isCurrentItem
            text: modelData.fileName
            Accessible.name: (modelData.folder !== "" ? qsTr("%1 in %2").arg(modelData.fileName).arg(modelData.folder)
                                                      : modelData.fileName)
                             + ", " + modelData.kindLabel + ", " + modelData.resultText

            background: Rectangle {
                radius: 5
                color: itemRow.highlighted ? itemRow.palette.highlight
                                           : itemRow.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
            }
            contentItem: RowLayout {
                spacing: detail.columnSpacing

                Label {
                    objectName: "historyItemFile"
                    Layout.preferredWidth: detail.fileWidth
                    // Two items of the same name say which folder each
                    // came from.
                    text: itemRow.modelData.folder !== ""
                          ? qsTr("%1 — %2").arg(itemRow.modelData.fileName).arg(itemRow.modelData.folder)
                          : itemRow.modelData.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    color: itemRow.highlighted ? itemRow.palette.highlightedText : itemRow.palette.text
                    HoverHandler {
                        id: fileHover
                    }
                    ToolTip.visible: fileHover.hovered
                    ToolTip.text: itemRow.modelData.originalPath
                    ToolTip.delay: 600
                }
                Label {
                    objectName: "historyItemKind"
                    Layout.preferredWidth: detail.kindWidth
                    text: itemRow.modelData.kindLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: itemRow.highlighted ? itemRow.palette.highlightedText : itemRow.palette.text
                }
                Label {
                    objectName: "historyItemResult"
                    Layout.preferredWidth: detail.resultWidth
                    text: itemRow.modelData.resultText
                    elide: Text.ElideRight
                    // Red marks the results that need a look: a failed move
                    // and one whose outcome was never confirmed. On the
                    // selection's bar a pale red keeps it readable.
                    color: itemRow.modelData.alarming ? (itemRow.highlighted ? Tints.alertOnHighlight(itemRow.palette)
                                                                             : Tints.alert(itemRow.palette))
                                                      : itemRow.highlighted ? itemRow.palette.highlightedText
                                                                            : itemRow.palette.text
                    font.bold: itemRow.modelData.alarming && itemRow.highlighted
                    // Secondary, except on the selection's bar, where any
                    // fading would drop under 4.5:1.
                    opacity: itemRow.modelData.alarming || itemRow.highlighted ? 1 : 0.7
                }
            }

            onClicked: {
                detail.history.selectedFile = modelData.originalPath
                table.forceActiveFocus()
            }
        }
    }

    Rectangle {
        objectName: "historyDetailsDivider"
        visible: detail.hasItem
        Layout.fillWidth: true
        implicitHeight: 1
        color: palette.mid
    }

    ColumnLayout {
        objectName: "historyItemDetails"
        visible: detail.hasItem
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 6

        Label {
            text: qsTr("Original Path")
            font.pixelSize: 11
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }

        // Selectable, at most two lines; a longer path loses its middle so
        // both the start and the file name stay in sight.
        TextEdit {
            id: pathText

            readonly property string path: detail.hasItem ? detail.item.originalPath : ""

            objectName: "historyItemPath"
            Layout.fillWidth: true
            Layout.maximumHeight: 2 * pathMetrics.height + 2
            clip: true
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            font.pixelSize: 12
            color: palette.text
            selectionColor: palette.highlight
            selectedTextColor: palette.highlightedText
            opacity: 0.7
            // A line broken anywhere loses at most one character's width at
            // its end, so two lines hold two widths less two characters.
            text: width > 0 && pathMetrics.width > 2 * width - 2 * pathMetrics.charWidth
                  ? pathMetrics.elidedText : path
            Accessible.name: path

            TextMetrics {
                id: pathMetrics
                readonly property real charWidth: fontMetrics.maximumCharacterWidth
                font: pathText.font
                text: pathText.path
                elide: Qt.ElideMiddle
                elideWidth: Math.max(0, 2 * pathText.width - 2 * charWidth)
            }
            FontMetrics {
                id: fontMetrics
                font: pathText.font
            }
            HoverHandler {
                id: pathHover
            }
            ToolTip.visible: pathHover.hovered
            ToolTip.text: path
            ToolTip.delay: 600
        }

        Label {
            objectName: "historyItemMatchNote"
            visible: text !== ""
            Layout.fillWidth: true
            text: detail.hasItem ? detail.item.matchNote : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            opacity: 0.7
        }

        Label {
            objectName: "historyItemError"
            visible: text !== ""
            Layout.fillWidth: true
            text: detail.hasItem ? detail.item.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tints.alert(palette)
        }

        // What the last put back refused, one line per item, in the
        // failure colour.
        Repeater {
            model: detail.history.putBackFailures
            Label {
                required property putBackFailure modelData
                objectName: "putBackFailure"
                Layout.fillWidth: true
                text: modelData.fileName !== "" ? qsTr("%1: %2").arg(modelData.fileName).arg(modelData.reason)
                                                 : modelData.reason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tints.alert(palette)
            }
        }

        // The three buttons are always there, each in its own place, and
        // greyed out when they do not apply: a button that comes and goes
        // moves the others under the pointer, and a click meant for one
        // would land on another. Put Back, which moves files, stands apart
        // at the leading end.
        RowLayout {
            objectName: "historyItemActions"
            Layout.fillWidth: true
            spacing: 8

            Button {
                objectName: "putBackButton"
                enabled: detail.hasItem && detail.item.canPutBack && !detail.history.puttingBack
                text: qsTr("Put Back")
                font.pixelSize: 12
                topPadding: 4
                bottomPadding: 4
                Layout.alignment: Qt.AlignVCenter
                Accessible.name: text
                onClicked: detail.requestPutBack([detail.item.originalPath], 1)
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "copyPathButton"
                text: qsTr("Copy Path")
                font.pixelSize: 12
                topPadding: 4
                bottomPadding: 4
                Layout.alignment: Qt.AlignVCenter
                Accessible.name: text
                onClicked: {
                    detail.history.copyPath(detail.item.originalPath)
                    // Said where the click was, without moving a button.
                    ToolTip.show(qsTr("Path copied"), 1500)
                }
            }
            // Not for an item put back: it is no longer in the Trash, and
            // its own folder is where the user left it.
            Button {
                objectName: "showInFileManagerButton"
                enabled: detail.hasItem && detail.item.hasTrashPath && !detail.item.isPutBack
                text: detail.history.revealLabel
                font.pixelSize: 12
                topPadding: 4
                bottomPadding: 4
                Layout.alignment: Qt.AlignVCenter
                Accessible.name: text
                onClicked: detail.history.reveal(detail.item.originalPath)
            }
        }
    }
}
