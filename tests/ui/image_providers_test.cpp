// The image providers: the program's own pictures read from its resources
// alone and at the size asked for; theme icons, with our own artwork where
// the theme has none; and the main window's first frame drawn without the
// image plug-ins that reading pictures as files would load.
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>


#include "frop_history_model.h"
#include "main_window.h"
#include "ui/icon_fixture.h"
#include "ui/pictures/picture_provider.h"
#include "ui/pictures/theme_icon_provider.h"
#include "ui/qml_warnings.h"
#include "workspace/workspace_fixture.h"

Q_IMPORT_QML_PLUGIN(SkarboPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Skarbo_WorkspacePlugin)

namespace skarbo::testing {
namespace {

// The image plug-ins this process has loaded, by file name.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(maps unreadable)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at < 0) continue;
        const QString name = QString::fromUtf8(line.mid(at + 14));
        if (!plugins.contains(name)) plugins << name;
    }
    return plugins;
}

}  // namespace

class ImageProvidersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Skarbo"));
        QCoreApplication::setApplicationName(QStringLiteral("Skarbo"));
    }
    void init() { failOnQmlWarnings(); }

    // First, while nothing else in this process has read a picture: the
    // main window, up to its first frame, reads SVGs (the vector plug-in)
    // and PNGs (built into Qt) and nothing that loads the other plug-ins.
    void theFirstFrameLoadsNoImagePluginButTheVectorOne() {
        ExampleHome home;
        WorkspaceRig rig(home);
        FropHistoryModel history;
        QQmlApplicationEngine engine;
        auto* window = loadMainWindow(engine, *rig.workspace, history, nullptr);
        QVERIFY(window);
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->show();
        QVERIFY(swapped.wait(kPatience));
        QStringList others = loadedImagePlugins();
        others.removeAll(QStringLiteral("libqsvg.so"));
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
    }

    void picturesComeFromTheResourcesAlone_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");  // invalid: no picture
        QTest::newRow("artwork, its own size") << "images/Phaser.png" << QSize() << QSize(256, 256);
        QTest::newRow("artwork, smaller") << "images/Phaser.png" << QSize(100, 100) << QSize(100, 100);
        QTest::newRow("one side given") << "images/Phaser.png" << QSize(0, 50) << QSize(50, 50);
        QTest::newRow("proportions kept") << "images/Phaser.png" << QSize(80, 40) << QSize(40, 40);
        QTest::newRow("symbol drawn at the size") << "icons/warning.svg" << QSize(48, 48) << QSize(48, 48);
        QTest::newRow("climbs out") << "images/../images/Phaser.png" << QSize() << QSize();
        QTest::newRow("absolute") << "/images/Phaser.png" << QSize() << QSize();
        QTest::newRow("an empty component") << "images//Phaser.png" << QSize() << QSize();
        QTest::newRow("other format") << "images/Phaser.gif" << QSize() << QSize();
        QTest::newRow("not there") << "images/Missing.png" << QSize() << QSize();
        QTest::newRow("empty") << "" << QSize() << QSize();
    }
    void picturesComeFromTheResourcesAlone() {
        QFETCH(QString, path);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        PictureProvider provider;
        QSize size;
        const QImage image = provider.requestImage(path, &size, requested);
        if (!expected.isValid()) {
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
    }

    // The theme's icon when it has one, drawn at the size asked for; our
    // own artwork when it has none; nothing when neither is there.
    void themeIconsFallBackOnOurArtwork() {
        const ScopedIconTheme theme("Actions", "skarbo-test-symbolic");

        ThemeIconProvider provider;
        QSize size;
        const QImage themed =
            provider.requestImage(QStringLiteral("skarbo-test-symbolic?fallback=warning.svg"), &size, QSize(32, 32));
        QCOMPARE(themed.size(), QSize(32, 32));
        QCOMPARE(size, QSize(32, 32));
        QCOMPARE(themed.pixelColor(16, 16), QColor(Qt::green));

        const QImage ours =
            provider.requestImage(QStringLiteral("skarbo-missing-symbolic?fallback=warning.svg"), &size, QSize(24, 24));
        QCOMPARE(ours, PictureProvider::read(QStringLiteral("icons/warning.svg"), QSize(24, 24)));
        QCOMPARE(ours.size(), QSize(24, 24));

        for (const char* id : {"skarbo-missing-symbolic", "skarbo-missing-symbolic?fallback=missing.svg",
                               "skarbo-missing-symbolic?fallback=../images/Phaser.png"})
            QVERIFY2(provider.requestImage(QString::fromLatin1(id), &size, QSize(24, 24)).isNull(), id);
    }
};

}  // namespace skarbo::testing

QTEST_MAIN(skarbo::testing::ImageProvidersTest)
#include "image_providers_test.moc"
