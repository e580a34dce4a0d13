import QtQuick
import QtQuick.Controls

// The window of past frops. One instance; opening it again brings it to the
// front.
Window {
    id: historyWindow

    // The workspace's history revision: a new value means a new frop.
    property int revision: 0

    objectName: "historyWindow"
    title: "Frop History"
    width: 800
    height: 510
    minimumWidth: 670
    minimumHeight: 385
    visible: false

    Rectangle {
        anchors.fill: parent
        color: historyWindow.color
    }
}
