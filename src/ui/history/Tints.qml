pragma Singleton
import QtQuick

// Colours for texts that must stand out (a failure, a warning), made from
// the window's own text colour so that they stay readable on a light and on
// a dark palette alike: dark red on light windows, light red on dark ones.
QtObject {
    function alert(palette) {
        return Qt.tint(palette.text, Qt.rgba(0.9, 0.12, 0.12, 0.6))
    }
    // On the selection's bar the selected text colour itself: no red on
    // the accent colour reads at 4.5:1 on every palette. The text is bold
    // there instead.
    function alertOnHighlight(palette) {
        return palette.highlightedText
    }
    // The outline of a control that has no fill of its own to show it (an
    // unchecked checkbox): 3:1 against the base it sits on.
    function outline(palette) {
        return Qt.tint(palette.base, Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.6))
    }
    function warning(palette) {
        return Qt.tint(palette.text, Qt.rgba(0.95, 0.55, 0.0, 0.75))
    }
}
