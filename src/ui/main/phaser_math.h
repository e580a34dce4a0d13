#pragma once
// The phaser shot's timeline and geometry as the QML overlay reads them.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

class PhaserMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double duration READ duration CONSTANT)

public:
    using QObject::QObject;

    static double duration();
    // The frame `seconds` after the trigger over an area of width x height:
    // opacity, side, centreX/centreY, canvasWidth/canvasHeight,
    // startX/startY/endX/endY, glowWidth, coreWidth, centreWidth,
    // beamOpacity, glowBlur, rotation, tilt, tiltTransform (a matrix4x4).
    Q_INVOKABLE static QVariantMap shot(double width, double height, double seconds);
};

}  // namespace skarbo
