import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Skarbo

// Where an application comes in: waiting for a drop, scanning, or the result
// of the last frop.
Item {
    id: intake

    required property var workspace
    property bool dropTargeted: false

    readonly property bool scanning: workspace.scanningURL !== ""
    readonly property bool completed: !scanning && !!workspace.completed

    ColumnLayout {
        objectName: "scanningView"
        visible: intake.scanning
        anchors.centerIn: parent
        spacing: 10

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: intake.scanning
        }
        Label {
            objectName: "scanningText"
            Layout.alignment: Qt.AlignHCenter
            text: intake.scanning ? "Scanning " + ViewText.displayName(intake.workspace.scanningURL) + "…" : ""
            textFormat: Text.PlainText
            opacity: 0.7
        }
        Button {
            objectName: "cancelScanButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Cancel"
            onClicked: intake.workspace.dismissReview()
        }
    }

    ColumnLayout {
        objectName: "completedView"
        visible: intake.completed
        anchors.centerIn: parent
        spacing: 6

        Label {
            objectName: "completedTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "✓ Moved to Trash"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        TextEdit {
            objectName: "completedText"
            Layout.alignment: Qt.AlignHCenter
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            color: palette.text
            text: intake.completed
                  ? ViewText.completionText(intake.workspace.completed.count, intake.workspace.completed.appName)
                  : ""
        }
    }

    ColumnLayout {
        objectName: "dropZone"
        visible: !intake.scanning && !intake.completed
        anchors.centerIn: parent
        spacing: 6
        Accessible.name: "dropZone"

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            source: "qrc:/images/Phaser.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }
        Label {
            objectName: "dropTitle"
            Layout.alignment: Qt.AlignHCenter
            text: intake.dropTargeted ? "Release to Scan" : "Drop an App Here"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
    }
}
