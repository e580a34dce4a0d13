#pragma once
// The phaser shot that marks a frop which moved something: the animated
// value over time and the geometry of one frame. The overlay draws what
// these give; nothing here touches a window.
#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>

namespace skarbo {

struct PhaserFrame {
    double visibility = 0;  // opacity of the whole shot; nothing is drawn at 0 or below
    double recoil = 0;      // how far the phaser is kicked back
    double beam = 0;        // strength of the beam

    friend bool operator==(const PhaserFrame&, const PhaserFrame&) = default;
};

// The whole shot lasts this long; from then on the frame is at rest.
inline constexpr double kPhaserDuration = 0.485;

// The frame `seconds` after the trigger: three tracks of three keyframes
// each, the last of every track a smooth cubic ease back to rest.
PhaserFrame phaserFrameAt(double seconds);

struct PhaserGeometry {
    double side = 0;         // the image's square side
    QPointF imageCentre;     // in the area, after the recoil's shift
    QSizeF canvas;           // the beam's canvas, from the image's top-left corner
    QPointF beamStart;       // in canvas coordinates
    QPointF beamEnd;
    double glowWidth = 0;    // blurred stroke
    double coreWidth = 0;
    double centreWidth = 0;  // white stroke
    double beamOpacity = 0;
    double opacity = 0;      // of the whole shot
    double rotation = 0;     // degrees, clockwise on screen
    double tilt = 0;         // degrees about the axis (0.25, 1, 0)
    // The tilt as drawn: about the image's centre, seen in perspective.
    QMatrix4x4 tiltTransform;
};

// How strongly the tilt is foreshortened: the viewer sits side / 0.56 in
// front of the image, so the far edge shrinks the same share at every size.
inline constexpr double kPhaserPerspective = 0.56;

// Blur radius of the glow stroke, in points.
inline constexpr double kPhaserGlowBlur = 11;

PhaserGeometry phaserGeometry(QSizeF area, const PhaserFrame& frame);

// A turn by `degrees` about the axis (0.25, 1, 0) through the centre of a
// square of `side`, projected onto the screen with the viewer side /
// `perspective` away, and flattened back into the square's plane, in the
// square's own coordinates (origin top-left, y down).
QMatrix4x4 phaserTiltTransform(double side, double degrees, double perspective = kPhaserPerspective);

}  // namespace skarbo
