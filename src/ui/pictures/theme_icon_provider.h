#pragma once
// ThemeIconProvider: image://theme/<name>?fallback=<file>, the desktop icon
// theme's icon <name> (found as QIcon::fromTheme finds it), or, when the
// theme has none, our own picture :/icons/<file>. Drawn at the size asked
// for; the controls tint it with the palette.
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace skarbo {

class ThemeIconProvider : public QQuickImageProvider {
public:
    ThemeIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace skarbo
