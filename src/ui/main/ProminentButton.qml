import QtQuick
import QtQuick.Controls

// The button of a pane's main action, in the prominent style: filled with
// the palette's accent colour while it can be pressed. Fusion's own
// highlighted button hardly differs from a plain one.
Button {
    id: control

    highlighted: true
    Accessible.name: text

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? control.palette.highlightedText : control.palette.buttonText
        opacity: control.enabled ? 1 : 0.5
    }
    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 24
        radius: 3
        color: !control.enabled ? control.palette.button
               : control.down ? Qt.darker(control.palette.highlight, 1.15)
               : control.hovered ? Qt.lighter(control.palette.highlight, 1.08)
               : control.palette.highlight
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? control.palette.highlightedText : Qt.darker(color, 1.25)

        // The focus ring outside the fill, in the window's text colour: a
        // ring in the accent colour, or inside the fill only, would hardly
        // stand out from the button itself or from the window around it.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: control.palette.windowText
            visible: control.visualFocus
        }
    }
}
