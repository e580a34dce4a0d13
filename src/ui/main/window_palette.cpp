#include "window_palette.h"

#include <QCoreApplication>
#include <QEvent>

namespace skarbo {

void WindowPalette::adoptApplicationPalette(QQuickWindow* window) {
    if (window == nullptr) return;
    // The event Qt sends every window when the application's palette is
    // set; a window answers it by inheriting that palette.
    QEvent change(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(window, &change);
}

}  // namespace skarbo
