pragma Singleton
import QtQuick

// Colours for texts that must stand out (a failure, a warning), made from
// the window's own text colour so that they stay readable on a light and on
// a dark palette alike: dark red on light windows, light red on dark ones.
QtObject {
    function alert(palette) {
        return Qt.tint(palette.text, Qt.rgba(0.9, 0.12, 0.12, 0.6))
    }
    // On the selection's bar: a pale red over the highlighted text colour.
    function alertOnHighlight(palette) {
        return Qt.tint(palette.highlightedText, Qt.rgba(1, 0.2, 0.2, 0.3))
    }
    function warning(palette) {
        return Qt.tint(palette.text, Qt.rgba(0.95, 0.55, 0.0, 0.75))
    }
}
