#pragma once
// ApplicationService: one program per user session. The first instance owns
// the session-bus name and answers the desktop's application interface
// (org.freedesktop.Application: Activate, Open, ActivateAction); a later
// instance finds the name taken and hands its paths to the owner instead of
// opening a second window. Without a session bus every instance runs alone.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace skarbo::host {

class ApplicationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static constexpr const char* kBusName = "org.skarbo.Skarbo";
    static constexpr const char* kObjectPath = "/org/skarbo/Skarbo";

    explicit ApplicationService(QObject* parent = nullptr);

    // Exports the interface and takes the name on `bus`. False when the bus
    // is not connected or another process holds the name (nothing is left
    // registered then).
    bool claim(QDBusConnection bus = QDBusConnection::sessionBus());

    // Asks the owner of the name on `bus` to open `paths` (to come forward
    // when there are none). True once it has answered; false without a bus,
    // without an owner, or on any error, so that the caller runs alone.
    static bool handOff(const QStringList& paths, QDBusConnection bus = QDBusConnection::sessionBus());

    // The local paths among `uris`: file URIs only, as the desktop and
    // handOff send them; anything else is left out.
    static QStringList localPaths(const QStringList& uris);

public slots:
    // The interface's methods, called over the bus.
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

signals:
    // The window should come forward.
    void activated();
    // The window should scan each of these local paths, in order.
    void openRequested(const QStringList& paths);
};

}  // namespace skarbo::host
