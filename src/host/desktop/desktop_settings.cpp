// GIO first: its headers name struct members `signals`, which Qt's headers
// define as a macro.
#include "host/desktop/gio_functions.h"

#include "host/desktop/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace skarbo::host {

namespace {

// The schema and key names serve both readers: the GSettings lookup and the arguments of the
// portal's Read call, so both ask about the same setting.
constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

}  // namespace

std::optional<bool> gsettingsAnimationsEnabled() {
    const auto& loaded = gioFunctions();
    if (!loaded) return std::nullopt;
    const GioFunctions& gio = *loaded;
    // Not owned; nothing when no schema at all is installed.
    GSettingsSchemaSource* source = gio.settingsSchemaSourceGetDefault();
    if (source == nullptr) return std::nullopt;
    // TRUE also searches the parent sources, so a schema in any of the chained data directories is
    // found. The returned reference is held until the unref at the end.
    GSettingsSchema* schema = gio.settingsSchemaSourceLookup(source, kSchema, TRUE);
    if (schema == nullptr) return std::nullopt;
    std::optional<bool> result;
    if (gio.settingsSchemaHasKey(schema, kKey)) {
        GSettingsSchemaKey* key = gio.settingsSchemaGetKey(schema, kKey);
        // The key's type is checked before the read because GSettings treats
        // g_settings_get_boolean on a key of another type as a programming error. The type belongs
        // to the key, so it is compared before the key is released.
        const bool boolean = gio.variantTypeEqual(gio.settingsSchemaKeyGetValueType(key), G_VARIANT_TYPE_BOOLEAN);
        gio.settingsSchemaKeyUnref(key);
        if (boolean) {
            GSettings* settings = gio.settingsNewFull(schema, nullptr, nullptr);
            result = gio.settingsGetBoolean(settings, kKey) != FALSE;
            gio.objectUnref(settings);
        }
    }
    gio.settingsSchemaUnref(schema);
    return result;
}

std::optional<bool> booleanFromPortalReply(const QVariant& reply) {
    // A reply of variant(variant(true)) takes two passes to reach the bool; a third wrapping would
    // remain a QDBusVariant and give nothing.
    QVariant value = reply;
    // At most two wrappings: the portal's own and the setting's.
    for (int unwrapped = 0; unwrapped < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++unwrapped)
        value = qvariant_cast<QDBusVariant>(value).variant();
    // The exact type is required because toBool would also convert numbers and strings, turning 1
    // into true.
    if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return value.toBool();
}

std::optional<bool> portalAnimationsEnabled(std::chrono::milliseconds timeout) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QString::fromLatin1(kSchema) << QString::fromLatin1(kKey);
    // Only a running portal answers: starting one for this is not worth the wait.
    read.setAutoStartService(false);
    const QDBusMessage reply = bus.call(read, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    return booleanFromPortalReply(reply.arguments().constFirst());
}

std::optional<bool> desktopAnimationsEnabled(const DesktopSettingsSeams& seams) {
    // This tests whether an answer exists, not its value: a stored false is returned as it is, and
    // the portal, which can block until its timeout, is not asked.
    if (const std::optional<bool> stored = seams.readGSettings()) return stored;
    return seams.readPortal();
}

}  // namespace skarbo::host
