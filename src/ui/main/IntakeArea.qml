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

    readonly property bool scanning: workspace.scanningURL !== ""
    readonly property bool completed: !scanning && !!workspace.completed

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
                name: "emblem-ok"
                source: "qrc:/icons/done.svg"
                sourceSize: Qt.size(22, 22)
                color: palette.text
                Accessible.ignored: true
            }
            Label {
                objectName: "completedTitle"
                text: qsTr("Moved to Trash")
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
        // The object name is the identifier; screen readers say the title.
        Accessible.role: Accessible.Grouping
        Accessible.name: dropTitle.text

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
            id: dropTitle
            objectName: "dropTitle"
            Layout.alignment: Qt.AlignHCenter
            text: intake.dropTargeted ? qsTr("Release to Scan") : qsTr("Drop an App Here")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
    }
}
