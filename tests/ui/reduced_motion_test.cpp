// Reduced motion: the desktop's answer reaches MotionPreference, and the
// phaser layer draws nothing while reduced motion is asked for.
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

#include "motion_preference.h"
#include "support/fixtures.h"
#include "ui/pictures/image_providers.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)

using namespace skarbo;
using namespace skarbo::testing;

class ReducedMotionTest : public QObject {
    Q_OBJECT

    TempDir desktop_;

private slots:
    void initTestCase() {
        // The desktop says "no animations" through a settings store of our
        // own: the schema compiled under our data folder, the value in a key
        // file. No bus: the settings store alone answers.
        const std::string schemas = desktop_ / "data/glib-2.0/schemas";
        writeFile(schemas + "/org.gnome.desktop.interface.gschema.xml",
                  "<schemalist><schema id=\"org.gnome.desktop.interface\" path=\"/org/gnome/desktop/interface/\">"
                  "<key name=\"enable-animations\" type=\"b\"><default>true</default></key>"
                  "</schema></schemalist>\n");
        QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"), {QString::fromStdString(schemas)}), 0);
        writeFile(desktop_ / "config/glib-2.0/settings/keyfile",
                  "[org/gnome/desktop/interface]\nenable-animations=false\n");
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(desktop_ / "data"));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(desktop_ / "config"));
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + (desktop_ / "no-bus")));
    }

    void theDesktopsAnswerTurnsReducedMotionOn() {
        MotionPreference first;
        QVERIFY(!first.reduceMotion());  // motion until the answer comes
        QSignalSpy changed(&first, &MotionPreference::reduceMotionChanged);
        QTRY_VERIFY(first.reduceMotion());
        QCOMPARE(changed.count(), 1);
        // Read once per process: a later instance gets the same answer.
        MotionPreference second;
        QTRY_VERIFY(second.reduceMotion());
    }

    void thePhaserLayerDrawsNothingWithReducedMotion_data() {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("motion allowed") << false << true;
        QTest::newRow("reduced motion") << true << false;
    }

    void thePhaserLayerDrawsNothingWithReducedMotion() {
        QFETCH(bool, reduceMotion);
        QFETCH(bool, drawn);
        QQuickWindow window;
        window.resize(600, 400);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        installImageProviders(engine);
        QQmlComponent component(&engine);
        component.setData("import Skarbo\nPhaserShot { width: 600; height: 400 }",
                          QUrl(QStringLiteral("qrc:/test/Shot.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        object->setProperty("reduceMotion", reduceMotion);
        auto* shot = qobject_cast<QQuickItem*>(object.get());
        shot->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The shot is held at 0.09 s, where its beam is at its strongest, so
        // what is drawn does not depend on how fast this machine is.
        shot->setProperty("trigger", 1);
        QCOMPARE(shot->isVisible(), drawn);
        QCOMPARE(shot->property("firing").toBool(), drawn);
        auto* timeline = shot->findChild<QObject*>(QStringLiteral("phaserTimeline"));
        QVERIFY(timeline);
        if (drawn) QVERIFY(timeline->setProperty("paused", true));
        shot->setProperty("elapsed", 0.09);
        QCOMPARE(shot->property("firing").toBool(), drawn);
        const auto hasRed = [](const QImage& image) {
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 160 && c.blue() < 120) return true;
                }
            return false;
        };
        if (drawn) {
            QTRY_VERIFY(hasRed(window.grabWindow()));
        } else {
            // Several frames, any of which would show a beam that was drawn.
            for (int frame = 0; frame < 5; ++frame) {
                QCoreApplication::processEvents();
                QVERIFY(!hasRed(window.grabWindow()));
            }
        }
    }

    void turningReducedMotionOnStopsAShot() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        installImageProviders(engine);
        QQmlComponent component(&engine);
        component.setData("import Skarbo\nPhaserShot { width: 600; height: 400 }",
                          QUrl(QStringLiteral("qrc:/test/Shot.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> shot(component.create());
        QVERIFY(shot);
        shot->setProperty("trigger", 1);
        QVERIFY(shot->property("firing").toBool());
        shot->setProperty("reduceMotion", true);
        QVERIFY(!shot->property("firing").toBool());
        QVERIFY(!qobject_cast<QQuickItem*>(shot.get())->isVisible());
        shot->setProperty("trigger", 2);
        QVERIFY(!shot->property("firing").toBool());
    }
};

QTEST_MAIN(ReducedMotionTest)
#include "reduced_motion_test.moc"
