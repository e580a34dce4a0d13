/*
 * Turns the phaser shot's plain C++ results into values QML can read, keeping no state, so each
 * frame depends on its arguments alone.
 */
#include "phaser_math.h"

#include "phaser_shot.h"

namespace skarbo {

// The same limit from which phaserFrameAt gives the frame at rest, so at this time opacity is 0.
double PhaserMath::duration() { return kPhaserDuration; }

QVariantMap PhaserMath::shot(double width, double height, double seconds) {
    const auto frame = phaserFrameAt(seconds);
    // Size and position come from the area even at rest: 1000 x 500 gives side min(215, 270, 185)
    // = 185 and centre (700, 255).
    const auto g = phaserGeometry(QSizeF(width, height), frame);
    return {
        {QStringLiteral("opacity"), g.opacity},
        {QStringLiteral("side"), g.side},
        {QStringLiteral("centreX"), g.imageCentre.x()},
        {QStringLiteral("centreY"), g.imageCentre.y()},
        {QStringLiteral("canvasWidth"), g.canvas.width()},
        {QStringLiteral("canvasHeight"), g.canvas.height()},
        {QStringLiteral("startX"), g.beamStart.x()},
        {QStringLiteral("startY"), g.beamStart.y()},
        {QStringLiteral("endX"), g.beamEnd.x()},
        {QStringLiteral("endY"), g.beamEnd.y()},
        {QStringLiteral("glowWidth"), g.glowWidth},
        {QStringLiteral("coreWidth"), g.coreWidth},
        {QStringLiteral("centreWidth"), g.centreWidth},
        {QStringLiteral("beamOpacity"), g.beamOpacity},
        {QStringLiteral("glowBlur"), kPhaserGlowBlur},
        {QStringLiteral("rotation"), g.rotation},
        {QStringLiteral("tilt"), g.tilt},
        {QStringLiteral("tiltTransform"), g.tiltTransform},
    };
}

}  // namespace skarbo
