/*
 * Parses the text as a GLib key file and copies the wanted keys out, each through one helper that
 * frees GLib's string and turns a missing or empty value into nothing.
 */
#include "host/appimage/desktop_entry.h"

#include <glib.h>

#include <memory>

namespace skarbo::host {

namespace {

constexpr const char* kGroup = "Desktop Entry";

struct FreeKeyFile {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// Takes ownership of `value`, which must come from GLib's allocator and not be freed by the
// caller.
std::optional<std::string> taken(gchar* value) {
    if (!value) return std::nullopt;
    std::string text(value);
    g_free(value);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    const std::unique_ptr<GKeyFile, FreeKeyFile> file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
        g_clear_error(&error);
        return std::nullopt;
    }
    if (!g_key_file_has_group(file.get(), kGroup)) return std::nullopt;
    // The null error argument drops the reason a lookup failed, so a missing key only leaves its
    // field absent.
    const auto value = [&](const char* key) { return taken(g_key_file_get_string(file.get(), kGroup, key, nullptr)); };
    DesktopEntry entry;
    entry.name = taken(g_key_file_get_locale_string(file.get(), kGroup, "Name", nullptr, nullptr));
    entry.appImageName = value("X-AppImage-Name");
    entry.appImageVersion = value("X-AppImage-Version");
    entry.exec = value("Exec");
    entry.startupWMClass = value("StartupWMClass");
    entry.icon = value("Icon");
    return entry;
}

}  // namespace skarbo::host
