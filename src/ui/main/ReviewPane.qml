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
    // The rows as listed: the filter's matches, in review order or largest
    // first. Select All and Deselect All act on these rows only, so that no
    // row out of sight is checked behind the user's back.
    property string filterText: ""
    property bool largestFirst: false
    // A review this long gets a filter field.
    readonly property bool offersFilter: items.length > 12
    readonly property var shownItems: {
        const query = ViewText.trimmed(filterText)
        let shown = []
        for (const item of items) {
            if (query === "" || ViewText.contains(item.url, query) || ViewText.contains(item.kind, query))
                shown.push(item)
        }
        if (largestFirst)
            shown.sort((a, b) => b.bytes - a.bytes)
        return shown
    }
    readonly property var shownUrls: shownItems.map(item => item.url)
    readonly property bool allSelected: shownUrls.length > 0 && shownUrls.every(url => isSelected(url))

    // Checks (or unchecks) every listed row; rows a filter hides keep their
    // checkboxes as they are.
    function selectShown(selected) {
        const kept = workspace.selection.filter(url => shownUrls.indexOf(url) < 0)
        workspace.selection = selected ? kept.concat(shownUrls) : kept
    }

    // An application as the review names it: with its folder when its name
    // alone would not say which one it is (the reviewed application's own
    // name, or one that another listed or sharing application bears too).
    function appLabel(app) {
        const name = app.name.toLowerCase()
        let same = review && review.app.name.toLowerCase() === name ? 1 : 0
        same += ViewText.repeatedNames(workspace.apps).indexOf(name) >= 0 ? 1 : 0
        for (const item of items) {
            same += item.sharedWith.filter(other => other.name.toLowerCase() === name && other.url !== app.url).length
            if (same > 0)
                break
        }
        return same > 0 ? qsTr("%1 (%2)").arg(app.name).arg(ViewText.folderOf(app.url)) : app.name
    }

    // Puts the keyboard in the filter field when the review has one.
    function focusFilter() {
        if (!offersFilter)
            return false
        filterField.forceActiveFocus()
        filterField.selectAll()
        return true
    }
    function focusList() {
        reviewList.forceActiveFocus()
    }

    // After a frop that left some items, the keyboard is back on the list:
    // the list was disabled while the frop ran, and lost it.
    Connections {
        target: pane.workspace
        function onIsFroppingChanged() {
            if (!pane.workspace.isFropping && pane.items.length > 0)
                reviewList.forceActiveFocus()
        }
    }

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
        onActivated: pane.selectShown(true)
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
            icon.source: "image://theme/window-close-symbolic?fallback=close-review.svg"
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
        // Review order (the application, then its items by kind) or the
        // largest first.
        ComboBox {
            objectName: "reviewSortBox"
            model: [qsTr("By Kind"), qsTr("By Size")]
            currentIndex: pane.largestFirst ? 1 : 0
            enabled: !pane.workspace.isFropping
            Accessible.name: qsTr("Sort Items")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Sort Items")
            onActivated: (index) => pane.largestFirst = index === 1
        }
        Button {
            objectName: "selectAllButton"
            text: pane.allSelected ? qsTr("Deselect All") : qsTr("Select All")
            enabled: !pane.workspace.isFropping
            onClicked: {
                pane.selectShown(!pane.allSelected)
            }
        }
    }

    // Long reviews: a filter by name, path or kind, and the order of the rows.
    RowLayout {
        objectName: "reviewTools"
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.bottomMargin: 6
        visible: pane.offersFilter
        spacing: 8

        TextField {
            id: filterField
            objectName: "reviewFilterField"
            visible: pane.offersFilter
            Layout.fillWidth: true
            placeholderText: qsTr("Filter Items")
            Accessible.name: placeholderText
            text: pane.filterText
            onTextEdited: pane.filterText = text
            Keys.onDownPressed: reviewList.forceActiveFocus()
            Keys.onEscapePressed: (event) => {
                if (text === "") {
                    event.accepted = false
                    return
                }
                pane.filterText = ""
            }
        }
    }
    Label {
        objectName: "reviewFilterEmpty"
        visible: pane.items.length > 0 && pane.shownItems.length === 0
        Layout.fillWidth: true
        Layout.leftMargin: 14
        text: qsTr("No items match “%1”").arg(pane.filterText)
        textFormat: Text.PlainText
        elide: Text.ElideRight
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
        model: pane.shownItems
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

        // Letters typed in quick succession go to the first row whose name
        // starts with them.
        property string typed: ""
        Timer {
            id: typeAheadReset
            interval: 1000
            onTriggered: reviewList.typed = ""
        }
        function typeAhead(letters) {
            typed += letters.toLowerCase()
            typeAheadReset.restart()
            const start = typed.length > 1 ? Math.max(0, currentIndex) : currentIndex + 1
            for (let k = 0; k < count; ++k) {
                const i = (start + k) % count
                if (ViewText.fileName(pane.shownItems[i].url).toLowerCase().startsWith(typed)) {
                    currentIndex = i
                    return true
                }
            }
            return false
        }
        // The row's menu from the keyboard: the Menu key, or Shift+F10.
        function openRowMenu() {
            if (currentItem)
                currentItem.openMenu()
        }

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
                openRowMenu()
                event.accepted = true
                return
            }
            if ((event.modifiers & ~Qt.ShiftModifier) === Qt.NoModifier && event.text.length === 1
                    && event.text.charCodeAt(0) > 32 && event.key !== Qt.Key_Space) {
                event.accepted = typeAhead(event.text)
                return
            }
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
            if (currentIndex >= 0 && currentIndex < pane.shownItems.length) {
                const url = pane.shownItems[currentIndex].url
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
            // Around the whole row, its size column included.
            x: 8
            width: reviewList.width - 16
                   - (reviewList.ScrollBar.vertical.visible ? reviewList.ScrollBar.vertical.width : 0)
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
            // The whole path, wherever on the row the pointer rests: the
            // path line elides in the middle.
            ToolTip.visible: rowHover.hovered
            ToolTip.text: row.modelData.sizeIsPartial
                          ? row.url + "\n" + qsTr("Its size is at least the one shown: some of its contents could not be read, or it holds more files than a scan measures.")
                          : row.url
            ToolTip.delay: 600
            HoverHandler {
                id: rowHover
            }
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
                // An outline that reads on any palette: Fusion's own box
                // all but vanishes on a dark base.
                Rectangle {
                    objectName: "itemCheckBoxOutline"
                    parent: toggle.indicator
                    anchors.fill: parent
                    visible: !toggle.checked
                    color: "transparent"
                    radius: 2
                    border.width: 1
                    border.color: Tints.outline(toggle.palette)
                }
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
                        icon.source: "image://theme/dialog-warning-symbolic?fallback=warning.svg"
                        icon.color: Tints.warning(palette)
                        icon.width: 12
                        icon.height: 12
                        Accessible.ignored: true
                    }
                    Label {
                        objectName: "itemSharedWith"
                        readonly property int others: row.sharedWith.length - 1
                        readonly property string first: others >= 0 ? pane.appLabel(row.sharedWith[0]) : ""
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
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 4
                Layout.leftMargin: 8
                spacing: 2
                Label {
                    objectName: "itemKind"
                    Layout.alignment: Qt.AlignRight
                    text: row.modelData.kind
                    font.pixelSize: 11
                    opacity: 0.85
                }
                // The item's own size; "≥" when part of it could not be
                // counted, and why in the tooltip.
                Label {
                    objectName: "itemSize"
                    Layout.alignment: Qt.AlignRight
                    text: ViewText.sizeLabel([row.modelData])
                    font.pixelSize: 11
                    opacity: 0.85
                    Accessible.name: row.modelData.sizeIsPartial ? qsTr("at least %1").arg(text.replace("≥ ", "")) : text
                }
            }

            function openMenu() {
                contextMenu.popup(row, 24, row.height / 2)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: contextMenu.popup()
            }
            Menu {
                id: contextMenu
                objectName: "reviewRowMenu"
                MenuItem {
                    objectName: "copyPathItem"
                    text: qsTr("Copy Path")
                    onTriggered: {
                        ViewText.copyText(row.url)
                        row.ToolTip.show(qsTr("Path copied"), 1500)
                    }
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
