#include "phaser_shot.h"

#include <algorithm>
#include <array>

namespace skarbo {

namespace {

enum class Curve { linear, cubic };

struct Keyframe {
    double target;
    double duration;
    Curve curve;
};

using Track = std::array<Keyframe, 3>;

constexpr Track kVisibility{{{1.0, 0.065, Curve::linear}, {1.0, 0.18, Curve::linear}, {0.0, 0.24, Curve::cubic}}};
constexpr Track kRecoil{{{0.0, 0.065, Curve::linear}, {1.0, 0.075, Curve::linear}, {0.0, 0.34, Curve::cubic}}};
constexpr Track kBeam{{{1.0, 0.09, Curve::linear}, {0.75, 0.09, Curve::linear}, {0.0, 0.22, Curve::cubic}}};

double valueAt(const Track& track, double seconds) {
    double from = 0;  // every track starts at rest
    double start = 0;
    for (const auto& key : track) {
        if (seconds < start + key.duration) {
            const double t = std::clamp((seconds - start) / key.duration, 0.0, 1.0);
            // The cubic eases in and out: no velocity at either end.
            const double eased = key.curve == Curve::linear ? t : t * t * (3 - 2 * t);
            return from + (key.target - from) * eased;
        }
        from = key.target;
        start += key.duration;
    }
    return from;
}

}  // namespace

PhaserFrame phaserFrameAt(double seconds) {
    if (seconds <= 0 || seconds >= kPhaserDuration) return {};
    return {valueAt(kVisibility, seconds), valueAt(kRecoil, seconds), valueAt(kBeam, seconds)};
}

PhaserGeometry phaserGeometry(QSizeF area, const PhaserFrame& frame) {
    const double width = area.width();
    const double height = area.height();
    PhaserGeometry g;
    g.side = std::min({0.43 * height, 0.27 * width, 185.0});
    const double length = 0.4 * width + g.side;
    g.canvas = QSizeF(length, g.side);
    // The beam leaves the muzzle and rises by 4 per cent towards the right.
    const double muzzleX = 0.923 * g.side;
    const double muzzleY = 0.282 * g.side;
    g.beamStart = QPointF(muzzleX, muzzleY);
    g.beamEnd = QPointF(length, muzzleY - 0.04 * (length - muzzleX));
    g.glowWidth = 24 * frame.beam;
    g.coreWidth = 7 * frame.beam;
    g.centreWidth = 2 * frame.beam;
    g.beamOpacity = frame.beam;
    g.opacity = frame.visibility;
    g.rotation = -6 * frame.recoil;
    g.tilt = -17 * frame.recoil;
    g.tiltTransform = phaserTiltTransform(g.side, g.tilt);
    g.imageCentre = QPointF(0.7 * width - 15 * frame.recoil, 0.51 * height + 5 * frame.recoil);
    return g;
}

QMatrix4x4 phaserTiltTransform(double side, double degrees, double perspective) {
    QMatrix4x4 m;
    if (side <= 0 || degrees == 0) return m;
    const float centre = static_cast<float>(side / 2);
    // Qt's own 3-D Rotation puts the viewer a fixed 1024 points away; ours
    // scales with the image so the tilt looks the same in every window size.
    QMatrix4x4 projection;
    projection(3, 2) = static_cast<float>(-perspective / side);
    QMatrix4x4 rotation;
    rotation.rotate(static_cast<float>(degrees), 0.25F, 1.0F, 0.0F);
    m.translate(centre, centre);
    m *= projection;
    m *= rotation;
    m.translate(-centre, -centre);
    // Depth is of no use to a flat overlay; dropping it keeps the item from
    // being clipped against the scene's near and far planes.
    m.setRow(2, QVector4D(0, 0, 0, 0));
    return m;
}

}  // namespace skarbo
