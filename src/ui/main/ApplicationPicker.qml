import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Skarbo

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
    readonly property bool canScan: highlightedBundle !== ""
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
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
        // Once the folder is read, the first entry is highlighted.
        onStatusChanged: {
            if (status === FolderListModel.Ready && list.currentIndex < 0 && count > 0)
                list.currentIndex = 0
        }
        onCountChanged: {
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
                icon.name: "go-up"
                icon.source: "qrc:/icons/go-up.svg"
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
            Label {
                objectName: "pickerLocation"
                Layout.fillWidth: true
                text: ViewText.tildePath(picker.folder.toString())
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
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
            model: entries
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Applications and folders")

            Keys.onReturnPressed: picker.activate(currentIndex)
            Keys.onEnterPressed: picker.activate(currentIndex)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Backspace
                        || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                    picker.goUp()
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

    footer: DialogButtonBox {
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
    }
}
