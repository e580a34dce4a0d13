import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window: one section, "Sound".
Window {
    id: settingsWindow

    property bool playFropSound: true
    signal playFropSoundToggled(bool on)
    signal previewRequested()

    objectName: "settingsWindow"
    title: "Settings"
    width: 400
    height: 145
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 145
    maximumHeight: 145
    visible: false

    Pane {
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            Label {
                text: "Sound"
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            CheckBox {
                objectName: "playFropSoundToggle"
                text: "Play a sound when fropping"
                checked: settingsWindow.playFropSound
                onToggled: settingsWindow.playFropSoundToggled(checked)
            }
            Button {
                objectName: "previewSoundButton"
                text: "Preview Frop Sound"
                onClicked: settingsWindow.previewRequested()
            }
            Item { Layout.fillHeight: true }
        }
    }
}
