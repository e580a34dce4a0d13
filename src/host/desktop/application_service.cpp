#include "host/desktop/application_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

namespace skarbo::host {

namespace {

// Long enough for a busy first instance to answer; the second one waits no
// longer before opening its own window.
constexpr int kHandOffTimeoutMs = 5000;

}  // namespace

ApplicationService::ApplicationService(QObject* parent) : QObject(parent) {}

bool ApplicationService::claim(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    const QString path = QString::fromLatin1(kObjectPath);
    if (!bus.registerObject(path, this, QDBusConnection::ExportAllSlots)) return false;
    // Not queued: the name is ours now or never.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromLatin1(kBusName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(path);
        return false;
    }
    return true;
}

bool ApplicationService::handOff(const QStringList& paths, QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    const QString interface = QStringLiteral("org.freedesktop.Application");
    QDBusMessage call;
    if (paths.isEmpty()) {
        call = QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
                                              interface, QStringLiteral("Activate"));
        call << QVariantMap();
    } else {
        QStringList uris;
        for (const QString& path : paths) uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        call = QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
                                              interface, QStringLiteral("Open"));
        call << uris << QVariantMap();
    }
    // Only a running instance is asked: activating one through the bus here
    // would start the window that this process is about to open itself.
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, kHandOffTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

QStringList ApplicationService::localPaths(const QStringList& uris) {
    QStringList paths;
    for (const QString& text : uris) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    }
    return paths;
}

void ApplicationService::Activate(const QVariantMap& platformData) {
    Q_UNUSED(platformData)
    emit activated();
}

void ApplicationService::Open(const QStringList& uris, const QVariantMap& platformData) {
    Q_UNUSED(platformData)
    emit activated();
    const QStringList paths = localPaths(uris);
    if (!paths.isEmpty()) emit openRequested(paths);
}

void ApplicationService::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                        const QVariantMap& platformData) {
    // The desktop entry declares no actions: any name only brings the window
    // forward.
    Q_UNUSED(actionName)
    Q_UNUSED(parameter)
    Q_UNUSED(platformData)
    emit activated();
}

}  // namespace skarbo::host
