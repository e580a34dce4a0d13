#pragma once
// Desktop preferences that the window follows, read in-process: from the
// desktop's settings store through GSettings, or, where that store is not
// installed (a sandbox, another desktop), from the desktop portal over D-Bus.
// Anything that cannot be read is reported as unknown.
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace skarbo::host {

// Whether animations are enabled according to the value of
// org.gnome.desktop.interface enable-animations in the settings store.
// Nothing when that schema or key is not installed: the schema is looked up
// first, because GSettings aborts the process when asked for a missing one.
std::optional<bool> gsettingsAnimationsEnabled();

// The same key read through the desktop portal's Settings interface on the
// session bus, waiting at most `timeout` for the answer. Nothing without a
// session bus, a portal, or a boolean answer.
std::optional<bool> portalAnimationsEnabled(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

// The boolean inside the portal's answer: a variant that holds the value,
// possibly wrapped once more (the portal's Read returns a variant of the
// setting's own variant). Nothing for any other shape or type.
std::optional<bool> booleanFromPortalReply(const QVariant& reply);

// The two ways of asking, replaceable in tests.
struct DesktopSettingsSeams {
    std::function<std::optional<bool>()> readGSettings = [] { return gsettingsAnimationsEnabled(); };
    std::function<std::optional<bool>()> readPortal = [] { return portalAnimationsEnabled(); };
};

// Whether the desktop allows animations: the settings store's answer, else
// the portal's, else nothing.
std::optional<bool> desktopAnimationsEnabled(const DesktopSettingsSeams& seams = {});

}  // namespace skarbo::host
