// The phaser shot's timeline and the geometry of its frames.
#include <QTest>

#include <cmath>

#include "phaser_shot.h"

namespace skarbo {

// Checks two functions against values worked out by hand: phaserFrameAt turns seconds since the
// trigger into visibility, recoil and beam strengths, and phaserGeometry turns an area plus such a
// frame into sizes, positions, strokes and a tilt. Some tests build the frame directly to isolate
// the geometry, while others chain both functions at a key moment such as 0.09 s or 0.14 s. Qt
// Test pairs each slot with the one of the same name ending in _data and runs it once per row. No
// state is shared between the tests, so their order does not matter.
class PhaserShotTest : public QObject {
    Q_OBJECT

private slots:
    void geometryOfAFrame_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("side");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QPointF>("beamStart");
        QTest::addColumn<QPointF>("beamEnd");
        // The side is the smaller of 0.43 x 400 = 172 and 0.27 x 600 = 162. The centre lies at 0.7
        // of the width and 0.51 of the height, and the canvas is the side plus 0.4 of the width,
        // 162 + 240 = 402. The beam starts at (0.923, 0.282) of the side and rises 0.04 per unit
        // across: 45.684 - 0.04 x 252.474 = 35.58504.
        QTest::newRow("600 x 400") << QSizeF(600, 400) << 162.0 << QPointF(420, 204) << QSizeF(402, 162)
                                   << QPointF(149.526, 45.684) << QPointF(402, 35.58504);
        // 0.43 x 900 = 387 and 0.27 x 1200 = 324: the side is capped.
        QTest::newRow("1200 x 900") << QSizeF(1200, 900) << 185.0 << QPointF(840, 459) << QSizeF(665, 185)
                                    << QPointF(170.755, 52.17) << QPointF(665, 52.17 - 0.04 * (665 - 170.755));
        // A wide, low area: the height sets the side.
        QTest::newRow("1000 x 200") << QSizeF(1000, 200) << 86.0 << QPointF(700, 102) << QSizeF(486, 86)
                                    << QPointF(79.378, 24.252) << QPointF(486, 24.252 - 0.04 * (486 - 79.378));
    }
    void geometryOfAFrame() {
        QFETCH(QSizeF, area);
        QFETCH(double, side);
        QFETCH(QPointF, centre);
        QFETCH(QSizeF, canvas);
        QFETCH(QPointF, beamStart);
        QFETCH(QPointF, beamEnd);
        const auto g = phaserGeometry(area, PhaserFrame{1, 0, 1});
        QCOMPARE(g.side, side);
        QCOMPARE(g.imageCentre, centre);
        QCOMPARE(g.canvas, canvas);
        // qFuzzyCompare is relative, so it has no tolerance around zero; a new row with a beam
        // coordinate of 0 would need an absolute check.
        QVERIFY(qFuzzyCompare(g.beamStart.x(), beamStart.x()) && qFuzzyCompare(g.beamStart.y(), beamStart.y()));
        QVERIFY(qFuzzyCompare(g.beamEnd.x(), beamEnd.x()) && qFuzzyCompare(g.beamEnd.y(), beamEnd.y()));
    }

    // The key moments of the timeline and what they draw.
    void timeline_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("visibility");
        QTest::addColumn<double>("recoil");
        QTest::addColumn<double>("beam");
        QTest::newRow("trigger") << 0.0 << 0.0 << 0.0 << 0.0;
        // The beam is still growing here, on a straight ramp that reaches full strength at 0.09 s:
        // 0.065 / 0.09 is about 0.72.
        QTest::newRow("faded in") << 0.065 << 1.0 << 0.0 << 0.065 / 0.09;
        // The recoil runs from 0.065 s to 0.14 s, so 0.025 s into those 0.075 s it stands at one
        // third.
        QTest::newRow("beam peak") << 0.09 << 1.0 << 0.025 / 0.075 << 1.0;
        // From its peak the beam loses a quarter over the 0.09 s up to 0.18 s; 0.05 s in, that
        // leaves about 0.86.
        QTest::newRow("kick-back peak") << 0.14 << 1.0 << 1.0 << 1.0 - 0.25 * 0.05 / 0.09;
        QTest::newRow("beam held") << 0.18 << 1.0 << -1.0 << 0.75;
        QTest::newRow("beam gone") << 0.40 << -1.0 << -1.0 << 0.0;
        QTest::newRow("shot over") << 0.485 << 0.0 << 0.0 << 0.0;
        QTest::newRow("long after") << 3.0 << 0.0 << 0.0 << 0.0;
    }
    void timeline() {
        QFETCH(double, seconds);
        QFETCH(double, visibility);
        QFETCH(double, recoil);
        QFETCH(double, beam);
        const auto frame = phaserFrameAt(seconds);
        // -1: somewhere strictly between rest and full.
        const auto check = [](double actual, double expected) {
            if (expected < 0) return actual > 0 && actual < 1;
            // The tolerance is absolute because many expected values are 0.
            return qAbs(actual - expected) < 1e-9;
        };
        QVERIFY2(check(frame.visibility, visibility), qPrintable(QString::number(frame.visibility)));
        QVERIFY2(check(frame.recoil, recoil), qPrintable(QString::number(frame.recoil)));
        QVERIFY2(check(frame.beam, beam), qPrintable(QString::number(frame.beam)));
    }

    void strokesFollowTheBeam() {
        const auto peak = phaserGeometry(QSizeF(600, 400), phaserFrameAt(0.09));
        QCOMPARE(peak.glowWidth, 24.0);
        QCOMPARE(peak.coreWidth, 7.0);
        QCOMPARE(peak.centreWidth, 2.0);
        QCOMPARE(peak.beamOpacity, 1.0);
        const auto held = phaserGeometry(QSizeF(600, 400), phaserFrameAt(0.18));
        // All strokes scale with the beam, which is 0.75 at this moment: 24 x 0.75 = 18, 7 x 0.75
        // = 5.25 and 2 x 0.75 = 1.5.
        QCOMPARE(held.glowWidth, 18.0);
        QCOMPARE(held.coreWidth, 5.25);
        QCOMPARE(held.centreWidth, 1.5);
        QCOMPARE(held.beamOpacity, 0.75);
    }

    void recoilMovesAndTurnsThePhaser() {
        const auto rest = phaserGeometry(QSizeF(600, 400), PhaserFrame{1, 0, 0});
        const auto kicked = phaserGeometry(QSizeF(600, 400), phaserFrameAt(0.14));
        // 0.14 s is the moment of full recoil, so these are the largest offset and angles, not
        // values from partway through.
        QCOMPARE(kicked.imageCentre - rest.imageCentre, QPointF(-15, 5));
        QCOMPARE(kicked.rotation, -6.0);
        QCOMPARE(kicked.tilt, -17.0);
        QCOMPARE(rest.rotation, 0.0);
        QCOMPARE(rest.tilt, 0.0);
    }

    // The tilt, checked against a rotation worked out by hand (Rodrigues'
    // formula about the normalised axis) and a viewer side / 0.56 away.
    void tiltIsAPerspectiveTurnAboutTheCentre_data() {
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("top left") << QPointF(0, 0);
        QTest::newRow("top right") << QPointF(162, 0);
        QTest::newRow("bottom left") << QPointF(0, 162);
        QTest::newRow("muzzle") << QPointF(0.923 * 162, 0.282 * 162);
        // The end of the beam for a 600 x 400 area. It lies 321 right of the centre, where the
        // perspective divisor has dropped to about 0.67, so errors in the depth term show most
        // here.
        QTest::newRow("beam's end, past the image") << QPointF(402, 35.585);
    }
    void tiltIsAPerspectiveTurnAboutTheCentre() {
        QFETCH(QPointF, corner);
        // Must match the 162 used in the rows, since the corners are given in that image's
        // coordinates.
        const double side = 162;
        const double degrees = -17;
        const double pi = std::acos(-1.0);
        const double a = degrees * pi / 180;
        const double norm = std::sqrt(0.25 * 0.25 + 1);
        const double kx = 0.25 / norm, ky = 1 / norm;  // kz = 0
        // The turn is about the image's centre, so the point is taken relative to it and the half
        // side is added back after the division.
        const double px = corner.x() - side / 2, py = corner.y() - side / 2;
        // v cos a + (k x v) sin a + k (k . v)(1 - cos a), with v = (px, py, 0).
        const double dot = kx * px + ky * py;
        // With kz and the point's z both 0, k x v points straight along z, so the sine term
        // appears only in rz.
        const double rx = px * std::cos(a) + dot * kx * (1 - std::cos(a));
        const double ry = py * std::cos(a) + dot * ky * (1 - std::cos(a));
        const double rz = (kx * py - ky * px) * std::sin(a);
        // A point nearer the viewer gets a divisor below 1 and is drawn larger. For the top right
        // corner rz is about 28.7, giving 1 - 28.7 x 0.56 / 162, or about 0.90.
        const double w = 1 - rz * 0.56 / side;
        const QPointF expected(side / 2 + rx / w, side / 2 + ry / w);

        const QPointF drawn = phaserTiltTransform(side, degrees).map(corner);
        QVERIFY2(std::abs(drawn.x() - expected.x()) < 1e-3 && std::abs(drawn.y() - expected.y()) < 1e-3,
                 qPrintable(QStringLiteral("(%1, %2) drawn at (%3, %4), expected (%5, %6)")
                                .arg(corner.x()).arg(corner.y()).arg(drawn.x()).arg(drawn.y())
                                .arg(expected.x()).arg(expected.y())));
    }

    void tiltFollowsTheRecoil() {
        // At rest nothing turns; at the kick-back's peak the edges are
        // foreshortened unequally, which a flat turn would not do.
        const auto rest = phaserGeometry(QSizeF(600, 400), PhaserFrame{1, 0, 0});
        QVERIFY(rest.tiltTransform.isIdentity());
        const auto kicked = phaserGeometry(QSizeF(600, 400), phaserFrameAt(0.14));
        const double s = kicked.side;
        // The drawn height of the image's vertical line at x, so height(0) and height(s) compare
        // the left and right edges.
        const auto height = [&](double x) {
            return kicked.tiltTransform.map(QPointF(x, s)).y() - kicked.tiltTransform.map(QPointF(x, 0)).y();
        };
        QVERIFY(std::abs(height(0) - height(s)) > 1);
        // The centre lies on the axis and has no depth, so the tilt must leave it in place.
        const QPointF centre = kicked.tiltTransform.map(QPointF(s / 2, s / 2));
        QVERIFY(std::abs(centre.x() - s / 2) < 1e-3 && std::abs(centre.y() - s / 2) < 1e-3);
    }

    // Every track eases back to rest without jumping.
    void cubicEndsAreContinuous() {
        double previous = phaserFrameAt(0.245).visibility;
        for (double t = 0.246; t < kPhaserDuration; t += 0.001) {
            const double now = phaserFrameAt(t).visibility;
            // Equal neighbours are allowed, a rise is not, and no millisecond may lose 0.02 or
            // more.
            QVERIFY2(now <= previous && previous - now < 0.02, qPrintable(QString::number(t)));
            previous = now;
        }
        // The last sample falls just short of the duration, so it must be almost 0 already, or the
        // end of the shot would show as a jump.
        QVERIFY(previous < 1e-3);
    }
};

}  // namespace skarbo

// No application object is created, which suits pure arithmetic; a test that needs an event loop
// or a window would need another main macro.
QTEST_APPLESS_MAIN(skarbo::PhaserShotTest)
#include "phaser_shot_test.moc"
