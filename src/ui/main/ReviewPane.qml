import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Skarbo
import Skarbo.History
import Skarbo.Workspace

// The review of one scanned application: its items with a checkbox each,
// the selection's total and the frop button.
ColumnLayout {
    id: pane

    required property Workspace workspace
    property bool playFropSound: true

    // Shown only while the workspace has a review; undefined otherwise.
    readonly property var review: workspace.review
    readonly property list<reviewItem> items: review ? review.items : []
    readonly property bool allSelected: workspace.selection.length === items.length

    function isSelected(url) {
        return workspace.selection.indexOf(url) >= 0
    }

    // The other applications that use any selected item, each once, in
    // the order the items name them.
    function sharedApplications() {
        const seen = {}
        const apps = []
        for (const item of workspace.selectedItems) {
            for (const app of item.sharedWith) {
                if (!seen[app.url]) {
                    seen[app.url] = true
                    apps.push({ name: app.name, url: app.url })
                }
            }
        }
        return apps
    }
    // Items that other applications use are moved only once the user has
    // read which applications those are.
    function requestFrop() {
        const apps = sharedApplications()
        if (apps.length === 0) {
            workspace.frop(playFropSound)
            return
        }
        sharedConfirmation.apps = apps
        sharedConfirmation.itemCount = workspace.selectedItems.filter(item => item.sharedWith.length > 0).length
        sharedConfirmation.open()
    }

    objectName: "reviewPane"
    spacing: 0

    Dialog {
        id: sharedConfirmation

        property var apps: []
        property int itemCount: 0

        objectName: "sharedConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent ? parent.width - 40 : implicitWidth)
        modal: true
        title: itemCount === 1 ? qsTr("Move an Item Other Applications Use?")
                               : qsTr("Move %1 Items Other Applications Use?").arg(itemCount)
        onOpened: sharedCancel.forceActiveFocus()

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            Label {
                text: qsTr("These applications may stop working as they did, or lose their data:")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                model: sharedConfirmation.apps
                Label {
                    required property var modelData
                    objectName: "sharedConfirmationApp"
                    // The folder tells two copies of the same name apart.
                    text: qsTr("%1 (%2)").arg(modelData.name).arg(ViewText.tildePath(modelData.url))
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                id: sharedCancel
                objectName: "sharedConfirmationCancel"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "sharedConfirmationFrop"
                text: qsTr("Frop Anyway")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: pane.workspace.frop(pane.playFropSound)
    }

    // Select All checks every row, whatever was checked before; a text
    // field with the keyboard keeps the keys for its own text.
    Shortcut {
        sequence: StandardKey.SelectAll
        enabled: !pane.workspace.isFropping
        onActivated: pane.workspace.selection = pane.items.map(item => item.url)
    }
    Shortcut {
        sequence: "Escape"
        enabled: !pane.workspace.isFropping
        onActivated: pane.workspace.dismissReview()
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 14
        spacing: 10

        FileIcon {
            objectName: "reviewIcon"
            url: pane.review ? pane.review.app.url : ""
            size: 36
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Accessible.ignored: true
        }
        // The title and the details line take what is left of the row and
        // elide, with the whole text in a tooltip: a long name must never
        // push Close Review, or the footer below, out of the window.
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Layout.minimumWidth: 0

            Label {
                id: reviewTitle
                objectName: "reviewTitle"
                text: pane.review ? pane.review.app.name : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.DemiBold
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
                ToolTip.visible: truncated && titleHover.hovered
                ToolTip.text: text
                ToolTip.delay: 600

                HoverHandler {
                    id: titleHover
                }
            }
            Label {
                objectName: "reviewDetails"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                opacity: 0.7
                font.pixelSize: 11
                text: pane.review ? ViewText.appDetails(pane.review.app.bundleIdentifier, pane.review.app.version) : ""
                visible: text !== ""
                Layout.fillWidth: true
                ToolTip.visible: truncated && detailsHover.hovered
                ToolTip.text: text
                ToolTip.delay: 600

                HoverHandler {
                    id: detailsHover
                }
                // The identifier is what people look up; the line is no
                // longer selectable now that it elides, so it can be copied.
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: detailsMenu.popup()
                }
                Menu {
                    id: detailsMenu
                    MenuItem {
                        objectName: "copyDetailsItem"
                        text: qsTr("Copy")
                        onTriggered: ViewText.copyText(pane.review ? pane.review.app.bundleIdentifier : "")
                    }
                }
            }
        }
        ToolButton {
            objectName: "closeReviewButton"
            text: qsTr("Close Review")
            display: AbstractButton.IconOnly
            icon.name: "window-close"
            icon.source: "qrc:/icons/close-review.svg"
            icon.color: palette.buttonText
            opacity: 0.75
            enabled: !pane.workspace.isFropping
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: pane.workspace.dismissReview()
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: palette.mid
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 8
        Layout.bottomMargin: 8

        Label {
            text: qsTr("Files to Review")
            font.bold: true
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
        }
        Button {
            objectName: "selectAllButton"
            text: pane.allSelected ? qsTr("Deselect All") : qsTr("Select All")
            enabled: !pane.workspace.isFropping
            onClicked: {
                const all = pane.allSelected
                pane.workspace.selection = all ? [] : pane.items.map(item => item.url)
            }
        }
    }

    // One stop of the Tab chain: Up and Down move the focused row, which is
    // always scrolled into view, and Space turns its checkbox on or off.
    ListView {
        id: reviewList

        objectName: "reviewList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        // Eight rows at the window's default size.
        Layout.preferredHeight: 8 * 42
        clip: true
        enabled: !pane.workspace.isFropping
        model: pane.items
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Files to Review")

        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        onActiveFocusChanged: {
            if (activeFocus)
                positionViewAtIndex(currentIndex, ListView.Contain)
        }
        // The rows one page holds, less one kept in sight across the turn.
        function pageStep() {
            // Rows differ in height: the average one keeps every page alike.
            const rowHeight = count > 0 ? contentHeight / count : 1
            return Math.max(1, Math.floor(height / Math.max(1, rowHeight)) - 1)
        }
        function moveTo(index) {
            if (count > 0)
                currentIndex = Math.max(0, Math.min(count - 1, index))
        }

        Keys.onPressed: (event) => {
            if (event.modifiers !== Qt.NoModifier)
                return
            switch (event.key) {
            case Qt.Key_Home: moveTo(0); break
            case Qt.Key_End: moveTo(count - 1); break
            case Qt.Key_PageUp: moveTo(currentIndex - pageStep()); break
            case Qt.Key_PageDown: moveTo(currentIndex + pageStep()); break
            default: return
            }
            event.accepted = true
        }
        Keys.onSpacePressed: {
            if (currentIndex >= 0 && currentIndex < pane.items.length) {
                const url = pane.items[currentIndex].url
                pane.workspace.setItemSelected(url, !pane.isSelected(url))
            }
        }

        ScrollBar.vertical: ScrollBar {
            objectName: "reviewScrollBar"
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // The focused row's frame, while the list has the keyboard.
        highlight: Rectangle {
            objectName: "reviewFocusFrame"
            visible: reviewList.activeFocus
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: palette.highlight
        }

        delegate: RowLayout {
            id: row

            required property reviewItem modelData
            required property int index
            readonly property string url: modelData.url
            readonly property string failure: pane.workspace.failures[url] || ""
            readonly property list<appReference> sharedWith: modelData.sharedWith

            objectName: "reviewRow"
            width: ListView.view.width - 28 - (reviewList.ScrollBar.vertical.visible ? reviewList.ScrollBar.vertical.width : 0)
            x: 14
            spacing: 8

            CheckBox {
                id: toggle
                objectName: "itemCheckBox"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 4
                // The list takes the keyboard for its rows.
                focusPolicy: Qt.NoFocus
                checked: pane.isSelected(row.url)
                Accessible.name: ViewText.fileName(row.url) + ", " + row.modelData.kind
                ToolTip.visible: hovered
                ToolTip.text: row.url
                ToolTip.delay: 600
                onToggled: {
                    reviewList.currentIndex = row.index
                    pane.workspace.setItemSelected(row.url, checked)
                    checked = Qt.binding(() => pane.isSelected(row.url))
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                spacing: 2

                Label {
                    objectName: "itemName"
                    text: ViewText.fileName(row.url)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "itemPath"
                    text: ViewText.tildePath(row.url)
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font.pixelSize: 11
                    opacity: 0.7
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "itemMatchNote"
                    visible: row.modelData.matchNote !== ""
                    text: row.modelData.matchNote
                    font.pixelSize: 11
                    opacity: 0.7
                }
                // Other installed applications that would find the same
                // item: named here, all of them in the tooltip.
                RowLayout {
                    objectName: "itemShared"
                    visible: row.sharedWith.length > 0
                    spacing: 4
                    Layout.fillWidth: true

                    IconLabel {
                        objectName: "itemSharedIcon"
                        display: AbstractButton.IconOnly
                        icon.name: "dialog-warning"
                        icon.width: 12
                        icon.height: 12
                        Accessible.ignored: true
                    }
                    Label {
                        objectName: "itemSharedWith"
                        readonly property int others: row.sharedWith.length - 1
                        readonly property string first: others >= 0 ? row.sharedWith[0].name : ""
                        text: others === 0 ? qsTr("Also used by %1").arg(first)
                            : others === 1 ? qsTr("Also used by %1 and 1 other").arg(first)
                            : qsTr("Also used by %1 and %2 others").arg(first).arg(others)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        opacity: 0.7
                        Layout.fillWidth: true
                        ToolTip.visible: sharedHover.hovered
                        ToolTip.text: qsTr("Also used by:") + "\n"
                            + row.sharedWith.map(app => qsTr("%1 (%2)").arg(app.name).arg(ViewText.tildePath(app.url))).join("\n")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: ToolTip.text

                        HoverHandler {
                            id: sharedHover
                        }
                    }
                }
                Label {
                    objectName: "itemFailure"
                    visible: row.failure !== ""
                    text: row.failure
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tints.alert(palette)
                    font.pixelSize: 11
                    Layout.fillWidth: true
                }
                TapHandler {
                    onTapped: {
                        reviewList.currentIndex = row.index
                        pane.workspace.setItemSelected(row.url, !pane.isSelected(row.url))
                    }
                }
            }
            Label {
                objectName: "itemKind"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 4
                Layout.leftMargin: 8
                text: row.modelData.kind
                font.pixelSize: 11
                opacity: 0.7
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: contextMenu.popup()
            }
            Menu {
                id: contextMenu
                MenuItem {
                    objectName: "copyPathItem"
                    text: qsTr("Copy Path")
                    onTriggered: ViewText.copyText(row.url)
                }
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: palette.mid
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 10

        // The indicator and the status text in a positioner of their own:
        // the surrounding layout kept the indicator's room after a frop had
        // ended, and the text stayed pushed to the right.
        Row {
            Layout.fillWidth: true
            // The Row's own width follows its children; the layout gives it
            // what the button leaves instead.
            Layout.preferredWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 10

            BusyIndicator {
                id: fropProgress
                objectName: "fropProgress"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 20
                implicitHeight: 20
                visible: running
                running: pane.workspace.isFropping
                Accessible.name: qsTr("Moving to the Trash")
            }
            Label {
                objectName: "selectionStatus"
                anchors.verticalCenter: parent.verticalCenter
                // What the Row leaves after the indicator; elided so that the
                // Frop button keeps its place at the narrowest window.
                width: parent.width - (fropProgress.visible ? fropProgress.width + parent.spacing : 0)
                elide: Text.ElideRight
                text: ViewText.selectionStatus(pane.workspace.selectedItems)
                opacity: 0.7
                ToolTip.visible: truncated && statusHover.hovered
                ToolTip.text: text

                HoverHandler {
                    id: statusHover
                }
            }
        }
        ProminentButton {
            id: fropButton

            objectName: "fropButton"
            text: qsTr("Frop")
            enabled: pane.workspace.selectedItems.length > 0 && !pane.workspace.isFropping
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Move selected files to the Trash")
            onClicked: pane.requestFrop()
        }
    }
}
