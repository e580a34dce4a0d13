#pragma once
// The desktop's clipboard: the one place the window layers put text on it.
#include <QString>

namespace skarbo::desktop {

// Replaces whatever the clipboard holds with `text`, as plain text. Needs a
// QGuiApplication; nothing is read back.
void setClipboardText(const QString& text);

}  // namespace skarbo::desktop
