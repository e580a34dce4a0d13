import QtQuick
import QtQuick.Controls

// A menu item that shows its key equivalent at the trailing edge, as desktop
// menus do; the Fusion style's own item has no place for it. The key itself
// is handled by an application-wide Shortcut, so it works with the menu shut.
MenuItem {
    id: control

    // The key equivalent as shown, in the desktop's own notation.
    property string shortcutText: ""

    // A command is neither a submenu nor checkable: without the style's
    // arrow and check mark, whose pictures the menu bar would otherwise
    // read from files before the window's first frame (see
    // ui/pictures/image_providers.h).
    arrow: null
    indicator: null

    contentItem: Item {
        implicitWidth: title.implicitWidth + (control.shortcutText.length > 0 ? 28 + keys.implicitWidth : 0)
        implicitHeight: Math.max(title.implicitHeight, keys.implicitHeight)

        Text {
            id: title
            anchors.left: parent.left
            anchors.right: keys.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            elide: Text.ElideRight
            color: control.highlighted ? control.palette.highlightedText : control.palette.text
        }
        Text {
            id: keys
            objectName: "shortcutLabel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: control.shortcutText
            font: control.font
            color: title.color
            opacity: 0.7
        }
    }
}
