/*
 * Turns a resource path into a fitted image: the path is checked, its suffix picks the decoder,
 * and the natural and requested sizes give a target. read() is static and keeps no state, so the
 * theme provider calls it too for its fallback. A refused path or a failed read ends in a null
 * image.
 */
#include "picture_provider.h"

#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>

#include "engine/name_checks.h"

namespace skarbo {

namespace {

// `natural` fitted into `requested`, its proportions kept.
QSize fitted(const QSize& natural, const QSize& requested) {
    // An unknown or empty natural size leaves here, before the divisions below.
    if (natural.isEmpty()) return natural;
    const int width = requested.width() > 0 ? requested.width() : 0;
    const int height = requested.height() > 0 ? requested.height() : 0;
    if (width == 0 && height == 0) return natural;
    // The free side follows the fixed one: 200x100 asked for height 50 becomes 100x50. The floor
    // of 1 keeps a very thin picture from rounding down to nothing.
    if (width == 0) return {std::max(1, natural.width() * height / natural.height()), height};
    if (height == 0) return {width, std::max(1, natural.height() * width / natural.width())};
    return natural.scaled(width, height, Qt::KeepAspectRatio);
}

}  // namespace

PictureProvider::PictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QImage image = read(id, requestedSize);
    if (size) *size = image.size();
    return image;
}

QImage PictureProvider::read(const QString& path, const QSize& requested) {
    // Only below the resources' root: every component plain.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (!std::all_of(parts.begin(), parts.end(),
                     [](const QString& part) { return isSingleComponent(part.toStdString()); }))
        return {};
    const QString suffix = QFileInfo(parts.last()).suffix();
    const bool vector = suffix == QLatin1String("svg");
    if (!vector && suffix != QLatin1String("png")) return {};

    const QString file = QStringLiteral(":/") + path;
    if (!QFileInfo(file).isFile()) return {};
    QImageReader reader(file, vector ? QByteArrayLiteral("svg") : QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QSize target = fitted(reader.size(), requested);
    // An SVG is drawn at the size; a PNG is read whole and then scaled.
    if (vector && target.isValid()) reader.setScaledSize(target);
    QImage image = reader.read();
    // An SVG already drawn at the target skips this. The target carries the proportions, so they
    // are not fitted a second time.
    if (!image.isNull() && target.isValid() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace skarbo
