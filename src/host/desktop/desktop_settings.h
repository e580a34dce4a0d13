#pragma once
// Desktop preferences that the window follows, read from the desktop's own
// settings tool. Anything that cannot be read is reported as unknown.
#include <chrono>
#include <optional>
#include <string_view>

namespace skarbo::host {

// The printed value of a boolean desktop setting ("true" or "false", with
// surrounding white space allowed). Nothing for any other text.
std::optional<bool> parseBooleanSetting(std::string_view output);

// Whether the desktop allows animations: the value of
// org.gnome.desktop.interface enable-animations, as printed by the
// `gsettings` command found on PATH. Run without a shell and given at most
// `timeout`; nothing when the command is missing, fails, prints something
// else or does not finish in time (it is then killed).
std::optional<bool> desktopAnimationsEnabled(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

}  // namespace skarbo::host
