#include "host/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace skarbo::desktop {

void setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared first so no other format of the previous content survives
    // next to the new text.
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace skarbo::desktop
