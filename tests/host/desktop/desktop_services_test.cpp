// The desktop services on a private session bus and a private set of
// desktop entries: the file manager is asked for the very item, the item's
// folder is opened when no file manager answers, nothing is claimed when no
// application opens folders either, and the command is named for the
// desktop's file manager; a second instance hands its paths to the first;
// the portal is asked for the animations setting; the clipboard holds exactly
// the text put on it.
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>

#include "host/desktop/application_service.h"
#include "host/desktop/clipboard.h"
#include "host/desktop/desktop_settings.h"
#include "host/desktop/file_browser.h"
#include "host/desktop/file_manager.h"

namespace desktop = skarbo::desktop;

namespace {

// A stand-in for the desktop's file manager: records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId)
        shown += uris;
    }
};

// A stand-in for the desktop portal's Settings interface: answers the one
// key as the portal does, a variant holding the setting's own variant.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QStringList asked;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        asked << nameSpace + QLatin1Char(' ') + key;
        return QDBusVariant(QVariant::fromValue(QDBusVariant(false)));
    }
};

// Receives the URLs the desktop would open with its default handler.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Set in the copy of this test that runs on a desktop where no application
// opens folders; GIO reads the desktop's entries once per process.
constexpr char kBareDesktop[] = "SKARBO_TEST_BARE_DESKTOP";

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The desktop GIO reads: the user's data and configuration folders in
// `root`, and no system folders. Unless `bare`, a file manager named "Example
// Files" is the default handler of folders, and an editor that opens folders
// too is installed beside it.
bool makeDesktop(const QString& root, bool bare) {
    const QDir dir(root);
    if (!dir.mkpath(QStringLiteral("data/applications")) || !dir.mkpath(QStringLiteral("config")) ||
        !dir.mkpath(QStringLiteral("system")))
        return false;
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("system")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("system")).toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "");
    if (bare) return true;
    return writeFile(dir.filePath(QStringLiteral("data/applications/org.example.Files.desktop")),
                     "[Desktop Entry]\nType=Application\nName=Example Files\nExec=true %U\n"
                     "Categories=System;FileManager;\nMimeType=inode/directory;\n") &&
           writeFile(dir.filePath(QStringLiteral("data/applications/org.example.Editor.desktop")),
                     "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=true %F\n"
                     "Categories=Development;\nMimeType=inode/directory;text/plain;\n") &&
           writeFile(dir.filePath(QStringLiteral("config/mimeapps.list")),
                     "[Default Applications]\ninode/directory=org.example.Files.desktop\n");
}

}  // namespace

class DesktopServicesTest : public QObject {
    Q_OBJECT

    QProcess bus_;
    QString address_;

private slots:
    void initTestCase() {
        // A bus of our own, so the test neither needs nor disturbs a desktop.
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForStarted(), "dbus-daemon could not be started (package dbus-daemon)");
        QTRY_VERIFY(bus_.canReadLine());
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase() {
        bus_.terminate();
        bus_.waitForFinished();
    }

    void withoutAFileManagerTheFolderOpens() {
        if (qEnvironmentVariableIsSet(kBareDesktop)) QSKIP("the desktop here has no application for folders");
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QVERIFY(desktop::showInFileBrowser("/home/ada/.local/share/Trash/files/Notes Folder"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ada/.local/share/Trash/files"))});
    }

    // Run in a copy of this test on a desktop with no application for
    // folders: with no file manager answering either, nothing is claimed to
    // be shown, so the window can say so.
    void withNothingToOpenFoldersNothingIsShown() {
        if (!qEnvironmentVariableIsSet(kBareDesktop)) {
            QProcess bare;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kBareDesktop), QStringLiteral("1"));
            bare.setProcessEnvironment(environment);
            bare.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("withNothingToOpenFoldersNothingIsShown")});
            QVERIFY(bare.waitForFinished(30000));
            QVERIFY2(bare.exitStatus() == QProcess::NormalExit && bare.exitCode() == 0,
                     bare.readAllStandardOutput().constData());
            return;
        }
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QVERIFY(!desktop::defaultFolderHandler());
        QVERIFY(!desktop::showInFileBrowser("/home/ada/.local/share/Trash/files/Notes Folder"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(desktop::showInFileManagerLabel(), QStringLiteral("Show in Files"));
    }

    // The command carries the name of the desktop's file manager, never that
    // of another host's.
    void theCommandIsNamedForTheFileManager() {
        if (qEnvironmentVariableIsSet(kBareDesktop)) QSKIP("the desktop here has no application for folders");
        const auto handler = desktop::defaultFolderHandler();
        QVERIFY(handler);
        QCOMPARE(handler->fileManagerName, QStringLiteral("Example Files"));
        QCOMPARE(desktop::showInFileManagerLabel(), QStringLiteral("Show in Example Files"));
    }

    void theFileManagerIsAskedForTheItem() {
        // The stand-in answers from a thread of its own: the caller blocks
        // on its reply.
        QThread thread;
        thread.start();
        auto manager = std::make_unique<FakeFileManager>();
        manager->moveToThread(&thread);
        QDBusConnection service =
            QDBusConnection::connectToBus(address_, QStringLiteral("fake-file-manager"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), manager.get(),
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        const std::string item = "/home/ada/.local/share/Trash/files/Café 100%.plist";
        const bool asked = desktop::showInFileBrowser(item);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
        thread.quit();
        thread.wait();

        QVERIFY(asked);
        QCOMPARE(manager->shown,
                 QStringList{QStringLiteral("file:///home/ada/.local/share/Trash/files/Caf%C3%A9%20100%25.plist")});
        QVERIFY(opened.urls.isEmpty());
    }

    void thePortalIsAskedForTheAnimationsSetting() {
        QThread thread;
        thread.start();
        auto portal = std::make_unique<FakePortalSettings>();
        portal->moveToThread(&thread);
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("fake-portal"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        const std::optional<bool> enabled = skarbo::host::portalAnimationsEnabled();

        service.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        thread.quit();
        thread.wait();

        QCOMPARE(enabled, std::optional<bool>(false));
        QCOMPARE(portal->asked, QStringList{QStringLiteral("org.gnome.desktop.interface enable-animations")});
        // Gone from the bus: unknown, and quickly.
        QCOMPARE(skarbo::host::portalAnimationsEnabled(std::chrono::milliseconds(2000)), std::nullopt);
    }

    // The first instance owns the name; a second one cannot take it and
    // hands its paths to the first, which is asked to open them.
    void aSecondInstanceHandsItsPathsToTheFirst() {
        QThread thread;
        thread.start();
        auto first = std::make_unique<skarbo::host::ApplicationService>();
        QSignalSpy activated(first.get(), &skarbo::host::ApplicationService::activated);
        QSignalSpy opened(first.get(), &skarbo::host::ApplicationService::openRequested);
        first->moveToThread(&thread);
        QDBusConnection firstBus = QDBusConnection::connectToBus(address_, QStringLiteral("first-instance"));
        QVERIFY(first->claim(firstBus));

        skarbo::host::ApplicationService second;
        QVERIFY(!second.claim());
        const QStringList paths{QStringLiteral("/Applications/Café Notes.app"), QStringLiteral("/opt/a#b?c%d.app")};
        QVERIFY(skarbo::host::ApplicationService::handOff(paths));
        QVERIFY(skarbo::host::ApplicationService::handOff({}));

        firstBus.unregisterService(QStringLiteral("org.skarbo.Skarbo"));
        firstBus.unregisterObject(QStringLiteral("/org/skarbo/Skarbo"));
        QDBusConnection::disconnectFromBus(QStringLiteral("first-instance"));
        thread.quit();
        thread.wait();

        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toStringList(), paths);
        QCOMPARE(activated.size(), 2);  // by the paths, and by the bare launch
        // Nobody owns the name now: the hand-off fails and the caller runs
        // alone; the name is free for it.
        QVERIFY(!skarbo::host::ApplicationService::handOff(paths));
        skarbo::host::ApplicationService alone;
        QVERIFY(alone.claim());
        QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.skarbo.Skarbo"));
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/skarbo/Skarbo"));
    }

    void onlyLocalFilesAreOpened() {
        const QStringList uris{QStringLiteral("file:///Applications/Caf%C3%A9.app"), QStringLiteral("https://example.org/x.app"),
                               QStringLiteral("file://"), QStringLiteral("relative/Thing.app"),
                               QStringLiteral("file:///opt/Tools/Space%20Thing.app")};
        QCOMPARE(skarbo::host::ApplicationService::localPaths(uris),
                 (QStringList{QStringLiteral("/Applications/Café.app"), QStringLiteral("/opt/Tools/Space Thing.app")}));
    }

    void nothingIsAskedForAnEmptyPath() {
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QVERIFY(!desktop::showInFileBrowser(""));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(opened.urls.isEmpty());
    }

    void theClipboardHoldsJustTheText() {
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        desktop::setClipboardText(QStringLiteral("/home/ada/Library/Caches/org.example"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/home/ada/Library/Caches/org.example"));
    }
};

int main(int argc, char** argv) {
    // The desktop's entries are in place before anything reads them.
    QTemporaryDir desktopRoot;
    if (!desktopRoot.isValid() || !makeDesktop(desktopRoot.path(), qEnvironmentVariableIsSet(kBareDesktop))) return 1;
    QGuiApplication application(argc, argv);
    DesktopServicesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "desktop_services_test.moc"
