import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Skarbo
import Skarbo.History

// The application picker. It browses folders and offers applications only:
// a bundle is one item with its icon, never opened as a folder, an AppImage
// file is one item too, other files are shown but cannot be chosen, and
// "Scan" is enabled only while an application is highlighted. Return scans
// the highlighted application or opens the highlighted folder; Backspace and Alt+Up
// go to the enclosing folder; Escape cancels.
Dialog {
    id: picker

    // The label of the button that chooses.
    property string acceptLabel: qsTr("Scan")
    // The folder shown, as a file URL.
    property url folder
    // The bundle highlighted in the list; empty when a folder (or nothing)
    // is highlighted.
    readonly property string highlightedBundle: list.currentItem && list.currentItem.isBundle
                                                ? list.currentItem.filePath : ""
    // What a scan would refuse in the highlighted bundle, said before Scan
    // can be pressed.
    readonly property string refusal: highlightedBundle !== "" ? ViewText.pickerRefusal(highlightedBundle) : ""
    readonly property bool canScan: highlightedBundle !== "" && refusal === ""
    property string chosenPath: ""

    // Sent once per opening, when the picker closes: the chosen bundle's
    // path, or an empty text when nothing was chosen.
    signal answered(string path)

    function openAt(folderUrl) {
        chosenPath = ""
        folder = folderUrl
        open()
    }

    function scan() {
        if (!canScan)
            return
        chosenPath = highlightedBundle
        close()
    }

    function openFolder(path) {
        const url = ViewText.fileUrl(path)
        if (url.toString() === folder.toString())
            return
        folder = url
        list.currentIndex = -1
    }

    // The folder that holds the shown one; empty at the root.
    readonly property string enclosingFolder: {
        let path = folder.toString()
        while (path.length > "file:///".length && path.endsWith("/"))
            path = path.slice(0, -1)
        if (!path.startsWith("file:///") || path === "file:///")
            return ""
        const parent = path.slice(0, path.lastIndexOf("/"))
        return parent === "file://" ? "file:///" : parent
    }

    function goUp() {
        if (enclosingFolder !== "") {
            folder = enclosingFolder
            list.currentIndex = -1
        }
    }

    // A path typed in the location field: a bundle is highlighted (and
    // scanned when it can be), a folder opened.
    function goTo(typed) {
        let path = typed.trim()
        if (path.startsWith("~"))
            path = ViewText.homeFolder() + path.slice(1)
        if (!path.startsWith("/"))
            return
        while (path.length > 1 && path.endsWith("/"))
            path = path.slice(0, -1)
        if (ViewText.isApplicationBundle(ViewText.fileName(path))) {
            const slash = path.lastIndexOf("/")
            pendingBundle = path
            openFolder(slash > 0 ? path.slice(0, slash) : "/")
            selectPending()
        } else {
            openFolder(path)
        }
        list.forceActiveFocus()
    }
    // The bundle a typed path named, highlighted once its folder is read.
    property string pendingBundle: ""
    function selectPending() {
        if (pendingBundle === "")
            return
        for (let i = 0; i < entries.count; ++i) {
            if (entries.get(i, "filePath") === pendingBundle) {
                list.currentIndex = i
                pendingBundle = ""
                return
            }
        }
    }

    // Return and double clicks scan an application and open a folder.
    function activate(index) {
        if (index < 0 || index >= entries.count)
            return
        const isFolder = entries.get(index, "fileIsDir")
        if (isFolder ? ViewText.isApplicationBundle(entries.get(index, "fileName"))
                     : ViewText.isAppImage(entries.get(index, "filePath"))) {
            list.currentIndex = index
            scan()
        } else if (isFolder) {
            openFolder(entries.get(index, "filePath"))
        }
    }

    objectName: "chooserPanel"
    title: qsTr("Choose an application")
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width - 24 : 460)
    height: Math.min(380, parent ? parent.height - 24 : 380)
    padding: 0
    topPadding: 0

    onOpened: list.forceActiveFocus()
    onClosed: answered(chosenPath)

    FolderListModel {
        id: entries
        folder: picker.folder
        showDirs: true
        showFiles: true
        showDirsFirst: true
        showHidden: hiddenToggle.checked
        showDotAndDotDot: false
        sortCaseSensitive: false
        // Once the folder is read, the first entry is highlighted.
        onStatusChanged: {
            picker.selectPending()
            if (status === FolderListModel.Ready && list.currentIndex < 0 && count > 0)
                list.currentIndex = 0
        }
        onCountChanged: {
            picker.selectPending()
            if (status === FolderListModel.Ready && list.currentIndex < 0 && count > 0)
                list.currentIndex = 0
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 6
            spacing: 6

            ToolButton {
                objectName: "pickerUpButton"
                icon.source: "image://theme/go-up-symbolic?fallback=go-up.svg"
                icon.color: palette.buttonText
                display: AbstractButton.IconOnly
                text: qsTr("Enclosing Folder")
                enabled: picker.enclosingFolder !== ""
                focusPolicy: Qt.TabFocus
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: picker.goUp()
            }
            // The folder shown, and a path to type: Return goes there.
            TextField {
                id: locationField
                objectName: "pickerLocation"
                Layout.fillWidth: true
                text: ViewText.tildePath(picker.folder.toString())
                placeholderText: qsTr("Type a Path")
                Accessible.name: qsTr("Location")
                selectByMouse: true
                onAccepted: picker.goTo(text)
                Keys.onEscapePressed: (event) => {
                    text = ViewText.tildePath(picker.folder.toString())
                    event.accepted = false
                }
            }
        }
        // The places applications are kept, and the home folder.
        RowLayout {
            objectName: "pickerPlaces"
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 4
            spacing: 4
            Repeater {
                model: [
                    { label: qsTr("Home"), path: ViewText.homeFolder() },
                    { label: qsTr("My Applications"), path: ViewText.homeFolder() + "/Applications" },
                    { label: qsTr("Applications"), path: "/Applications" }
                ]
                Button {
                    required property var modelData
                    objectName: "pickerPlace"
                    text: modelData.label
                    flat: true
                    font.pixelSize: 12
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: ViewText.tildePath(modelData.path)
                    onClicked: {
                        picker.openFolder(modelData.path)
                        list.forceActiveFocus()
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            CheckBox {
                id: hiddenToggle
                objectName: "pickerShowHidden"
                text: qsTr("Hidden Folders")
                font.pixelSize: 12
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: palette.mid
        }

        ListView {
            id: list

            objectName: "pickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            // Rows only while the picker is shown: each reads its file (an
            // AppImage's magic, an icon) on this thread, and the closed
            // picker's folder is the working folder, read at launch else.
            model: picker.visible ? entries : null
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Applications and folders")

            Keys.onReturnPressed: picker.activate(currentIndex)
            Keys.onEnterPressed: picker.activate(currentIndex)
            // Letters typed in quick succession go to the first entry whose
            // name starts with them.
            property string typed: ""
            Timer {
                id: typeAheadReset
                interval: 1000
                onTriggered: list.typed = ""
            }
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Backspace
                        || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                    picker.goUp()
                    event.accepted = true
                    return
                }
                if ((event.modifiers & ~Qt.ShiftModifier) === Qt.NoModifier && event.text.length === 1
                        && event.text.charCodeAt(0) > 32) {
                    typed += event.text.toLowerCase()
                    typeAheadReset.restart()
                    const start = typed.length > 1 ? Math.max(0, currentIndex) : currentIndex + 1
                    for (let k = 0; k < entries.count; ++k) {
                        const i = (start + k) % entries.count
                        if (entries.get(i, "fileName").toLowerCase().startsWith(typed)) {
                            currentIndex = i
                            break
                        }
                    }
                    event.accepted = true
                }
            }

            ScrollBar.vertical: ScrollBar {
                policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            // The list's background fills the panel, rows or not.
            Rectangle {
                parent: list
                anchors.fill: parent
                z: -1
                color: palette.base
            }

            delegate: ItemDelegate {
                id: entry

                required property string fileName
                required property string filePath
                required property int index
                required property bool fileIsDir
                readonly property bool isAppImage: !fileIsDir && ViewText.isAppImage(filePath)
                // A bundle or an AppImage: what "Scan" takes.
                readonly property bool isBundle: fileIsDir ? ViewText.isApplicationBundle(fileName) : isAppImage

                objectName: "pickerEntry"
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                text: isBundle && fileIsDir ? ViewText.displayName(fileName) : fileName
                enabled: fileIsDir || isAppImage
                Accessible.name: text + ", " + (isBundle ? qsTr("Application") : fileIsDir ? qsTr("Folder")
                                                                                           : qsTr("File"))

                contentItem: RowLayout {
                    spacing: 8
                    FileIcon {
                        url: entry.filePath
                        size: 20
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Accessible.ignored: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: entry.highlighted ? entry.palette.highlightedText : entry.palette.text
                    }
                    // The kind, so that an application without an icon is
                    // not taken for a folder.
                    Label {
                        objectName: "pickerEntryKind"
                        text: entry.isBundle ? qsTr("Application") : entry.fileIsDir ? qsTr("Folder") : qsTr("File")
                        font.pixelSize: 11
                        color: entry.highlighted ? entry.palette.highlightedText : entry.palette.text
                        opacity: entry.highlighted ? 1 : 0.75
                    }
                }

                onClicked: list.currentIndex = index
                onDoubleClicked: picker.activate(index)
            }

            Label {
                objectName: "pickerEmpty"
                anchors.centerIn: parent
                visible: entries.status === FolderListModel.Ready && entries.count === 0
                text: qsTr("No applications in this folder")
                opacity: 0.7
            }
        }
    }

    footer: ColumnLayout {
        spacing: 0
        // Why the highlighted bundle cannot be scanned.
        Label {
            objectName: "pickerRefusal"
            visible: picker.refusal !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            text: picker.refusal
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tints.alert(palette)
        }
    DialogButtonBox {
        Layout.fillWidth: true
        Button {
            objectName: "pickerCancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        ProminentButton {
            objectName: "pickerScanButton"
            text: picker.acceptLabel
            enabled: picker.canScan
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: picker.scan()
        }
        onRejected: picker.close()
    }
    }
}
