// FileIcon: a bundle's own icon, read safely, and the fallbacks that make
// sure there is always an image.
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>
#include <string>
#include <tuple>

#include "file_icon.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"
#include "ui/icon_fixture.h"

// Checks which image a FileIcon ends up with for a path, and where that image came from. Most
// tests drive two static steps in order: find reads what the path offers, then resolve picks the
// image for a size and reports its origin as Bundle, Theme or Generic. The last data-driven test
// sends paths and URLs through a live QML item instead. The _data slots build their bundles on
// disk while they add rows, and Qt Test runs each one before the test of the same name. Every
// fixture lives in one temporary folder, next to a blue icon that no bundle may show.
Q_IMPORT_QML_PLUGIN(SkarboPlugin)

using namespace skarbo;
using namespace skarbo::testing;

namespace {

// The copy goes by length, so the zero bytes inside image data survive.
std::string str(const QByteArray& bytes) { return bytes.toStdString(); }

}  // namespace

// Qt Test runs all the slots on one object, so dir_ keeps the files of earlier tests. A new
// fixture needs a name not used before.
class FileIconTest : public QObject {
    Q_OBJECT

    TempDir dir_;
    // Set in initTestCase, before any row links to it.
    std::string outside_;

    // A bundle whose Info.plist names `iconName`; nothing is written into
    // its Resources folder.
    std::string bundle(const std::string& bundleName, const std::string& iconName) {
        PlistDict info = appInfo("Icon Test", "org.example.icontest");
        info.emplace_back("CFBundleIconFile", iconName);
        const std::string path = makeBundle(dir_.path(), bundleName, info);
        // The folder is real and empty, so a row can write its icon straight away, or write none
        // to test a missing one.
        makeFolders(path + "/Contents/Resources");
        return path;
    }

private slots:
    void initTestCase() {
        // A failure here stops the whole run. Without the plugin, the fallback rows could pass
        // merely because no icns file can be decoded.
        QVERIFY2(QImageReader::supportedImageFormats().contains("icns"),
                 "the icns image plugin (qt6-image-formats-plugins) is missing");
        // A valid icon outside every bundle, for the links that lead out.
        makeFolders(dir_ / "outside");
        outside_ = dir_ / "outside/AppIcon.icns";
        writeFile(outside_, str(icnsBytes(pngBytes(128, Qt::blue))));
    }

    // Each row has its own colour and side, so an image taken from another row's bundle fails the
    // comparison.
    void readsTheBundlesOwnIcon_data() {
        QTest::addColumn<QString>("bundlePath");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("side");

        std::string b = bundle("NoExtension.app", "AppIcon");
        writeFile(b + "/Contents/Resources/AppIcon.icns", str(icnsBytes(pngBytes(128, Qt::red))));
        QTest::newRow("name without extension gets .icns") << QString::fromStdString(b) << QColor(Qt::red) << 128;

        b = bundle("WithExtension.app", "Icon.icns");
        // The entry type ic08 is the ICNS slot for 256 by 256 pixels, so it has to agree with the
        // size of the PNG.
        writeFile(b + "/Contents/Resources/Icon.icns", str(icnsBytes(pngBytes(256, Qt::green), "ic08")));
        QTest::newRow("name with .icns") << QString::fromStdString(b) << QColor(Qt::green) << 256;

        b = bundle("Png.app", "Logo.png");
        writeFile(b + "/Contents/Resources/Logo.png", str(pngBytes(48, Qt::yellow)));
        QTest::newRow("another image format") << QString::fromStdString(b) << QColor(Qt::yellow) << 48;
    }

    void readsTheBundlesOwnIcon() {
        QFETCH(QString, bundlePath);
        QFETCH(QColor, colour);
        QFETCH(int, side);
        const FileIcon::Found found = FileIcon::find(bundlePath);
        QCOMPARE(found.bundleImage.size(), QSize(side, side));
        QCOMPARE(found.bundleImage.pixelColor(side / 2, side / 2), colour);
        FileIcon::Origin origin = FileIcon::Origin::None;
        // resolve hands the bundle's image back unscaled: asked for 18, it still returns the
        // 128-pixel one. Fitting it to a size happens in the item.
        QCOMPARE(FileIcon::resolve(found, 18, &origin), found.bundleImage);
        QCOMPARE(origin, FileIcon::Origin::Bundle);
    }

    void fallsBackWhenTheIconCannotBeUsed_data() {
        QTest::addColumn<QString>("path");
        const auto row = [](const char* name, const std::string& path) {
            QTest::newRow(name) << QString::fromStdString(path);
        };

        row("icon file missing", bundle("Missing.app", "AppIcon"));
        row("no CFBundleIconFile", makeBundle(dir_.path(), "NoKey.app", appInfo("No Key", "org.example.nokey")));

        // A valid icon sits exactly where the name points, so only the slash can be the reason for
        // the fallback.
        std::string b = bundle("Slash.app", "sub/AppIcon");
        makeFolders(b + "/Contents/Resources/sub");
        writeFile(b + "/Contents/Resources/sub/AppIcon.icns", str(icnsBytes(pngBytes(128, Qt::red))));
        row("name with a slash", b);

        // From Contents/Resources, the three steps up lead to Contents, DotDot.app and then the
        // temporary folder, so the name reaches the real blue icon.
        b = bundle("DotDot.app", "../../../outside/AppIcon.icns");
        row("name climbing out", b);
        b = bundle("OnlyDotDot.app", "..");
        row("name ..", b);

        b = bundle("FileLink.app", "AppIcon");
        makeSymlink(outside_, b + "/Contents/Resources/AppIcon.icns");
        row("icon file is a link out of the bundle", b);

        // bundle() would create Resources as a real folder, and the link below needs that name to
        // be free.
        b = makeBundle(dir_.path(), "FolderLink.app",
                       [] {
                           PlistDict info = appInfo("Folder Link", "org.example.folderlink");
                           info.emplace_back("CFBundleIconFile", "AppIcon");
                           return info;
                       }());
        makeSymlink(dir_ / "outside", b + "/Contents/Resources");
        row("Resources is a link out of the bundle", b);

        b = bundle("Garbage.app", "AppIcon");
        // The length is given because the text holds zero bytes and would otherwise end after
        // "icns". The header is consistent, with 0x10 stating the 16 bytes present, so only the
        // content is bad.
        writeFile(b + "/Contents/Resources/AppIcon.icns", std::string("icns\0\0\0\x10garbage!", 16));
        row("icon file is not an image", b);

        b = bundle("Folder.app", "AppIcon");
        makeFolders(b + "/Contents/Resources/AppIcon.icns");
        row("icon name is a folder", b);

        // This file is itself the blue icon, yet its own picture must not be shown, since only
        // bundles supply one.
        row("not a bundle at all", dir_ / "outside/AppIcon.icns");
        row("nothing there", dir_ / "nowhere.app");
    }

    void fallsBackWhenTheIconCannotBeUsed() {
        QFETCH(QString, path);
        const FileIcon::Found found = FileIcon::find(path);
        QVERIFY(found.bundleImage.isNull());
        FileIcon::Origin origin = FileIcon::Origin::None;
        const QImage image = FileIcon::resolve(found, 36, &origin);
        QVERIFY(!image.isNull());
        // Either origin will do, because the row does not fix which icons the current theme has.
        QVERIFY(origin == FileIcon::Origin::Theme || origin == FileIcon::Origin::Generic);
        // The outside icon is blue: it must never show up through a bundle.
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != QColor(Qt::blue));
    }

    // A file that is not a bundle shows the theme's icon for its type, and
    // the generic one when the theme has none.
    void theThemeIconStandsInForOtherFiles() {
        // A named local keeps the theme in place for both lookups below.
        const ScopedIconTheme theme("MimeTypes", "text-plain");
        writeFile(dir_ / "notes.txt", "plain text");
        // The first byte is zero, so without the length the file would be empty.
        writeFile(dir_ / "data.skarbo-unknown-type", std::string("\x00\x01\x02\x03", 4));

        FileIcon::Origin origin = FileIcon::Origin::None;
        const QImage text = FileIcon::resolve(FileIcon::find(QString::fromStdString(dir_ / "notes.txt")), 32, &origin);
        QCOMPARE(origin, FileIcon::Origin::Theme);
        QCOMPARE(text.pixelColor(16, 16), QColor(Qt::green));

        // origin still holds Theme from the call above, so the check also proves that resolve
        // overwrites it.
        const QImage other =
            FileIcon::resolve(FileIcon::find(QString::fromStdString(dir_ / "data.skarbo-unknown-type")), 32, &origin);
        QCOMPARE(origin, FileIcon::Origin::Generic);
        QCOMPARE(other, FileIcon::genericIcon());
    }

    // An AppImage shows the icon inside its image: .DirIcon, else the
    // file its desktop entry's Icon= names, PNG or SVG.
    void readsTheAppImagesOwnIcon() {
        AppImageLayout png;
        png.files["tool.desktop"] = desktopEntry("Tool", "tool");
        png.files["tool.png"] = str(pngBytes(64, Qt::blue));
        png.links[".DirIcon"] = "tool.png";
        AppImageLayout svg;
        // There is no .DirIcon here, which leaves the desktop entry's Icon=tool as the way to
        // tool.svg.
        svg.files["tool.desktop"] = desktopEntry("Tool", "tool");
        svg.files["tool.svg"] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
            "<rect width=\"32\" height=\"32\" fill=\"#00ff00\"/></svg>";
        for (const auto& [name, layout, colour] :
             {std::tuple{"Png.AppImage", png, QColor(Qt::blue)}, std::tuple{"Svg.AppImage", svg, QColor(Qt::green)}}) {
            const std::string path = makeAppImage(dir_ / name, layout);
            const FileIcon::Found found = FileIcon::find(QString::fromStdString(path));
            // The loop has no data rows, so the name in the message tells which image failed.
            QVERIFY2(!found.bundleImage.isNull(), name);
            FileIcon::Origin origin = FileIcon::Origin::None;
            const QImage image = FileIcon::resolve(found, 32, &origin);
            QCOMPARE(origin, FileIcon::Origin::Bundle);
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), colour);
        }
    }

    void theGenericIconIsShipped() {
        const QImage generic = FileIcon::genericIcon();
        QVERIFY(!generic.isNull());
        // With no theme names the generic icon is the answer.
        FileIcon::Origin origin = FileIcon::Origin::None;
        // The size asked for is 18, yet the result must equal the generic icon exactly, so it is
        // not scaled either.
        QCOMPARE(FileIcon::resolve(FileIcon::Found{}, 18, &origin), generic);
        QCOMPARE(origin, FileIcon::Origin::Generic);
    }

    void theItemLoadsForPathsAndFileUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("origin");
        std::string b = bundle("Item.app", "AppIcon");
        writeFile(b + "/Contents/Resources/AppIcon.icns", str(icnsBytes(pngBytes(128, Qt::red))));
        QTest::newRow("path") << QString::fromStdString(b) << "bundle";
        QTest::newRow("file URL") << QUrl::fromLocalFile(QString::fromStdString(b)).toString() << "bundle";
        // The path ends like the bundle above, but a URL that is not a local file must not be
        // looked up on disk.
        QTest::newRow("URL of another scheme") << "https://example.org/Item.app" << "generic";
        QTest::newRow("empty") << "" << "generic";
    }

    void theItemLoadsForPathsAndFileUrls() {
        QFETCH(QString, url);
        QFETCH(QString, origin);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The import relies on the plugin named at the top of the file being linked into the test.
        component.setData("import Skarbo\nFileIcon { size: 36 }", QUrl(QStringLiteral("qrc:/test/Icon.qml")));
        // create() gives ownership to the caller. Declared after the engine and the component, the
        // object is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* icon = qobject_cast<FileIcon*>(object.get());
        QVERIFY(icon);
        QCOMPARE(icon->implicitWidth(), 36.0);
        icon->setUrl(url);
        // The image may arrive after setUrl returns, so the state is polled while events run.
        // image() is read only after that.
        QTRY_VERIFY(icon->ready());
        QTRY_COMPARE(icon->property("origin").toString(), origin);
        const QImage shown = icon->image();
        if (origin == QLatin1String("bundle")) {
            // The 128-pixel icon is scaled down to the item's size.
            QCOMPARE(shown.size(), QSize(36, 36));
            QCOMPARE(shown.pixelColor(18, 18), QColor(Qt::red));
        }
    }
};

// The class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(FileIconTest)
#include "file_icon_test.moc"
