/*
 * Answers an icon request in two steps: the id is split at its question mark into a theme name and
 * a fallback file, then the theme is tried first and PictureProvider reads the fallback if that
 * gave no image.
 */
#include "theme_icon_provider.h"

#include <QIcon>
#include <QPixmap>
#include <QUrlQuery>

#include "picture_provider.h"

namespace skarbo {

namespace {

// Asked for no size, an icon is drawn at the controls' usual 16 pixels.
constexpr int kDefaultSide = 16;

// A free side copies the other, so 24x0 gives 24x24.
QSize iconSize(const QSize& requested) {
    const int width = requested.width() > 0 ? requested.width() : requested.height();
    const int height = requested.height() > 0 ? requested.height() : requested.width();
    if (width <= 0 || height <= 0) return {kDefaultSide, kDefaultSide};
    return {width, height};
}

}  // namespace

ThemeIconProvider::ThemeIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ThemeIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype mark = id.indexOf(QLatin1Char('?'));
    const QString name = mark < 0 ? id : id.left(mark);
    const QString fallback =
        mark < 0 ? QString() : QUrlQuery(id.mid(mark + 1)).queryItemValue(QStringLiteral("fallback"), QUrl::FullyDecoded);

    QImage image;
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        // The size asked for is in device pixels already.
        image = QIcon::fromTheme(name).pixmap(iconSize(requestedSize), 1.0).toImage();
    // Also reached when the theme knows the name but yields an empty pixmap. The raw requested
    // size goes on, so without one the fallback keeps its own size, not 16.
    if (image.isNull() && !fallback.isEmpty())
        image = PictureProvider::read(QStringLiteral("icons/") + fallback, requestedSize);
    if (size) *size = image.size();
    return image;
}

}  // namespace skarbo
