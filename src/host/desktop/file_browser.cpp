#include "host/desktop/file_browser.h"

#include "host/desktop/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace skarbo::desktop {

namespace {

// How long the file manager may take to answer before we fall back. Its
// activation can start a process, so this is generous; it runs only when the
// user asked to see an item.
constexpr int kShowItemsTimeoutMs = 3000;

bool askFileManager(const QUrl& url) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kShowItemsTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool showInFileBrowser(const std::string& path) {
    const QString local = QString::fromStdString(path);
    if (local.isEmpty()) return false;
    if (askFileManager(QUrl::fromLocalFile(local))) return true;
    // No file manager speaks the interface: show the folder that holds the
    // item, which is the nearest thing every desktop can open. With nothing
    // to open folders, the desktop's opener would start and show nothing;
    // the caller says so instead.
    if (!defaultFolderHandler()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(local).absolutePath()));
}

}  // namespace skarbo::desktop
