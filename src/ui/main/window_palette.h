#pragma once
// WindowPalette: gives a window made after the program started the palette
// the windows made with it have. Qt Quick hands a new window the style's
// palette, not the application's: the application's palette (the readable
// one the program sets at start, or the one a desktop scheme changes to)
// reaches only the windows that exist when it is set.
#include <QObject>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

class WindowPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Makes `window` take the application's palette, as the windows that
    // existed when it was set did; later changes reach it as they reach them.
    Q_INVOKABLE static void adoptApplicationPalette(QQuickWindow* window);
};

}  // namespace skarbo
