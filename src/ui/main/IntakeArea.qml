import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Skarbo
import Skarbo.Workspace

// Where an application comes in: waiting for a drop, scanning, or the result
// of the last frop.
Item {
    id: intake

    required property Workspace workspace
    property bool dropTargeted: false
    // The key equivalents of Undo and Choose App, for the tooltips.
    property string undoKeys: "Ctrl+Z"
    property string chooseAppKeys: "Ctrl+O"

    readonly property bool scanning: workspace.scanningURL !== ""
    readonly property bool completed: !scanning && !!workspace.completed
    // The keyboard goes to Undo when a frop completes: the review it was
    // on has gone.
    onCompletedChanged: {
        if (completed)
            Qt.callLater(() => { if (undoButton.visible) undoButton.forceActiveFocus() })
    }
    Component.onCompleted: {
        if (completed)
            Qt.callLater(() => { if (undoButton.visible) undoButton.forceActiveFocus() })
    }

    readonly property bool allPutBack: completed && workspace.completed.putBackCount >= workspace.completed.count

    ColumnLayout {
        objectName: "scanningView"
        visible: intake.scanning
        anchors.centerIn: parent
        spacing: 10

        BusyIndicator {
            objectName: "scanProgress"
            Layout.alignment: Qt.AlignHCenter
            running: intake.scanning
            Accessible.name: scanningText.text
        }
        Label {
            id: scanningText
            objectName: "scanningText"
            Layout.alignment: Qt.AlignHCenter
            text: intake.scanning ? qsTr("Scanning %1…").arg(ViewText.displayName(intake.workspace.scanningURL)) : ""
            textFormat: Text.PlainText
            opacity: 0.7
        }
        Button {
            objectName: "cancelScanButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Cancel")
            onClicked: intake.workspace.dismissReview()
        }
    }

    ColumnLayout {
        objectName: "completedView"
        visible: intake.completed
        anchors.centerIn: parent
        spacing: 6

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            IconImage {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                source: "image://theme/emblem-ok-symbolic?fallback=done.svg"
                sourceSize: Qt.size(22, 22)
                color: palette.text
                Accessible.ignored: true
            }
            Label {
                objectName: "completedTitle"
                // Put back from the History since: the title no longer says
                // the files are in the Trash.
                text: intake.allPutBack ? qsTr("Put Back") : qsTr("Moved to Trash")
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
        }
        TextEdit {
            objectName: "completedText"
            Layout.alignment: Qt.AlignHCenter
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            color: palette.text
            text: !intake.completed ? ""
                  : intake.allPutBack ? qsTr("Every item is back where it was.")
                  : intake.workspace.completed.putBackCount > 0
                  ? qsTr("%1, %2 put back since").arg(ViewText.completionText(intake.workspace.completed.count,
                                                                              intake.workspace.completed.appName))
                                                 .arg(intake.workspace.completed.putBackCount)
                  : ViewText.completionText(intake.workspace.completed.count, intake.workspace.completed.appName)
        }
        // Puts the whole frop back from the Trash, as the History's Put Back
        // All would; Ctrl+Z does the same.
        Button {
            id: undoButton
            objectName: "undoFropButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            visible: intake.completed && intake.workspace.completed.canUndo
            enabled: !intake.workspace.isPuttingBack
            text: intake.workspace.isPuttingBack ? qsTr("Putting Back…") : qsTr("Undo")
            Accessible.name: qsTr("Undo: put these items back")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Put these items back where they were (%1)").arg(intake.undoKeys)
            onClicked: intake.workspace.undoFrop()
        }
    }

    ColumnLayout {
        objectName: "dropZone"
        visible: !intake.scanning && !intake.completed
        anchors.centerIn: parent
        spacing: 6
        // The object name is the identifier; screen readers say the title.
        Accessible.role: Accessible.Grouping
        Accessible.name: dropTitle.text

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            // Read at the size it is shown, not at the artwork's 256 pixels.
            source: "image://picture/images/Phaser.png"
            sourceSize: Qt.size(100, 100)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }
        Label {
            id: dropTitle
            objectName: "dropTitle"
            Layout.alignment: Qt.AlignHCenter
            text: intake.dropTargeted ? qsTr("Release to Scan") : qsTr("Drop an App Here")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        Label {
            objectName: "dropHint"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: intake.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Pick one in the list, or choose it from a folder.")
            opacity: 0.85
        }
        Button {
            objectName: "dropChooseAppButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            text: qsTr("Choose App…")
            enabled: !intake.workspace.isFropping
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Choose App (%1)").arg(intake.chooseAppKeys)
            onClicked: intake.workspace.openPicker()
        }
    }
}
