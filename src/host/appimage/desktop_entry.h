#pragma once
// The keys of a desktop entry's [Desktop Entry] group that tell which
// application it starts, read with GLib's desktop-entry parser; every other
// group is left alone.
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

struct DesktopEntry {
    // Name= in the user's locale (the best of LANGUAGE, LC_ALL,
    // LC_MESSAGES and LANG that the entry has), else the untranslated one.
    std::optional<std::string> name;
    std::optional<std::string> appImageName;     // X-AppImage-Name=
    std::optional<std::string> appImageVersion;  // X-AppImage-Version=
    // Exec= with the key-file escapes undone; its own quoting is the
    // caller's to split.
    std::optional<std::string> exec;
    std::optional<std::string> startupWMClass;
    std::optional<std::string> icon;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// The entry in `text`; nothing when it does not parse or has no
// [Desktop Entry] group. Empty values count as absent.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);

}  // namespace skarbo::host
