import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window: a small form with one section, "Sound". Escape and
// Ctrl+W close it.
Window {
    id: settingsWindow

    property bool playFropSound: true
    signal playFropSoundToggled(bool on)
    signal previewRequested()

    objectName: "settingsWindow"
    title: qsTr("Settings")
    width: 400
    height: 145
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 145
    maximumHeight: 145
    visible: false

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        context: Qt.WindowShortcut
        onActivated: settingsWindow.close()
    }

    Pane {
        anchors.fill: parent
        padding: 16

        // The section: its title above a grouped box holding the toggle and
        // the preview button, as a form's section is drawn.
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Label {
                text: qsTr("Sound")
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            Frame {
                Layout.fillWidth: true
                padding: 10

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 6

                    CheckBox {
                        objectName: "playFropSoundToggle"
                        text: qsTr("Play a sound when fropping")
                        checked: settingsWindow.playFropSound
                        focus: true
                        padding: 0
                        onToggled: settingsWindow.playFropSoundToggled(checked)
                    }
                    Button {
                        objectName: "previewSoundButton"
                        text: qsTr("Preview Frop Sound")
                        onClicked: settingsWindow.previewRequested()
                    }
                }
            }
        }
    }
}
