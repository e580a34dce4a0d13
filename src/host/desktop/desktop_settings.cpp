// GIO first: its headers name struct members `signals`, which Qt's headers
// define as a macro.
#include <gio/gio.h>

#include "host/desktop/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace skarbo::host {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

}  // namespace

std::optional<bool> gsettingsAnimationsEnabled() {
    // Not owned; nothing when no schema at all is installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema == nullptr) return std::nullopt;
    std::optional<bool> result;
    if (g_settings_schema_has_key(schema, kKey)) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kKey);
        const bool boolean = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
        if (boolean) {
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            result = g_settings_get_boolean(settings, kKey) != FALSE;
            g_object_unref(settings);
        }
    }
    g_settings_schema_unref(schema);
    return result;
}

std::optional<bool> booleanFromPortalReply(const QVariant& reply) {
    QVariant value = reply;
    // At most two wrappings: the portal's own and the setting's.
    for (int unwrapped = 0; unwrapped < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++unwrapped)
        value = qvariant_cast<QDBusVariant>(value).variant();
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
    if (const std::optional<bool> stored = seams.readGSettings()) return stored;
    return seams.readPortal();
}

}  // namespace skarbo::host
