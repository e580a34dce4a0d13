/*
 * Finds a file's icon in two stages and paints it. A new URL, a new size or the end of the item's
 * construction leads to reload, which runs find on a worker thread to read the file's own image
 * or, failing that, to name theme icons for its type. When the worker is done, resolve runs on the
 * GUI thread, where pixmaps may be made, and settles the image and its origin. Until then the
 * previous image stays on display.
 */
#include "file_icon.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QQuickWindow>
#include <QUrl>
#include <QtMath>
#include <QtConcurrent/QtConcurrentRun>

#include <string>

#include "engine/uninstall_scanner.h"
#include "host/appimage/appimage_contents.h"
#include "host/bundle/bundle_resource.h"
#include "host/bundle/property_list.h"

namespace skarbo {

namespace {

// Icon files of real applications stay well under this; anything larger is
// refused rather than decoded.
constexpr std::size_t kMaxIconBytes = 16 * 1024 * 1024;

// Reads each image the data holds and returns the widest one that decodes, or a null image when
// none does. An empty format lets the reader judge by the content. The bytes are wrapped rather
// than copied, so they must stay alive until the reading ends, which they do because the reader is
// local to this call.
QImage decode(const std::vector<std::uint8_t>& bytes, const QByteArray& format) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    // An ICNS file holds several sizes; take the largest for the sharpest
    // scaling.
    QImage best;
    do {
        const QImage image = reader.read();
        // Widths of 16, 128 and 32 give the 128 one; of two equal widths the first is kept.
        if (!image.isNull() && (best.isNull() || image.width() > best.width())) best = image;
    } while (reader.jumpToNextImage());
    return best;
}

}  // namespace

FileIcon::FileIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setMipmap(true);
    setImplicitSize(size_, size_);
    setAcceptedMouseButtons(Qt::NoButton);
}

void FileIcon::setUrl(const QString& url) {
    if (url == url_) return;
    url_ = url;
    emit urlChanged();
    reload();
}

void FileIcon::setSize(qreal size) {
    if (size == size_) return;
    size_ = size;
    setImplicitSize(size_, size_);
    emit sizeChanged();
    // The image was scaled or rendered for the old pixel count, so a new size needs a new load.
    reload();
}

QString FileIcon::originName() const {
    switch (origin_) {
    case Origin::Bundle: return QStringLiteral("bundle");
    case Origin::Theme: return QStringLiteral("theme");
    case Origin::Generic: return QStringLiteral("generic");
    case Origin::None: break;
    }
    return {};
}

void FileIcon::componentComplete() {
    QQuickPaintedItem::componentComplete();
    reload();
}

void FileIcon::reload() {
    // While QML is still setting the properties nothing is loaded; componentComplete then starts
    // one load with the final URL and size.
    if (!isComponentComplete()) return;
    // A result still on its way for an older URL is dropped with its watcher.
    delete watcher_;
    watcher_ = new QFutureWatcher<Found>(this);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    // Size 18 at a ratio of 1.25 is 22.5, rounded up to 23 pixels; the lower bound keeps a size of
    // 0 from asking for an empty image.
    const int pixels = qMax(1, qCeil(size_ * ratio));
    // Connected before the future is set, so that even a worker that ends at once is noticed.
    connect(watcher_, &QFutureWatcher<Found>::finished, this, [this, watcher = watcher_, pixels] {
        if (watcher != watcher_) return;
        image_ = resolve(watcher->result(), pixels, &origin_);
        emit imageChanged();
        update();
    });
    // Large bundle icons are scaled down on the worker, so a long list holds
    // small images only.
    watcher_->setFuture(QtConcurrent::run([path = pathOf(url_), pixels] {
        // The worker uses only its captured copies of the path and the pixel count, never the
        // item, which may be destroyed while this runs.
        Found found = find(path);
        // Only shrinks: 512 × 256 for 36 pixels becomes 36 × 18, while a smaller image is left as
        // it is and paint enlarges it.
        if (found.bundleImage.width() > pixels || found.bundleImage.height() > pixels)
            found.bundleImage =
                found.bundleImage.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return found;
    }));
}

void FileIcon::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QSizeF area(width(), height());
    // The image keeps its proportions and is centred: 36 × 18 in an 18 × 18 item is drawn 18 × 9,
    // starting 4.5 from the top.
    QSizeF fitted = QSizeF(image_.size()).scaled(area, Qt::KeepAspectRatio);
    const QRectF target(QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

QString FileIcon::pathOf(const QString& url) {
    if (url.isEmpty()) return {};
    if (url.startsWith(QLatin1Char('/'))) return url;
    const QUrl parsed(url);
    return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
}

QImage FileIcon::bundleIcon(const QString& bundlePath) {
    const std::string bundle = bundlePath.toStdString();
    const std::optional<host::StringDictionary> info = host::readBundleInfo(bundle);
    if (!info) return {};
    const auto entry = info->find("CFBundleIconFile");
    // The name comes from the bundle's own property list, so it is tested before it is used to
    // pick a file.
    if (entry == info->end() || !UninstallScanner::isSingleComponent(entry->second)) return {};
    std::string name = entry->second;
    // The key often names the file without its extension.
    const bool hasExtension = name.find('.') != std::string::npos && name.back() != '.';
    // "AppIcon" becomes "AppIcon.icns"; "AppIcon.png" stays as it is.
    if (!hasExtension) name += ".icns";
    const std::optional<std::vector<std::uint8_t>> bytes = host::readBundleResource(bundle, name, kMaxIconBytes);
    if (!bytes || bytes->empty()) return {};
    // Only a name ending in ".icns", in any case, fixes the format; for other names decode goes by
    // the content.
    const bool isIcns = name.size() >= 5 && QString::fromStdString(name).endsWith(QLatin1String(".icns"),
                                                                                  Qt::CaseInsensitive);
    return decode(*bytes, isIcns ? QByteArrayLiteral("icns") : QByteArray());
}

QImage FileIcon::appImageIcon(const QString& path) {
    const auto icon = host::readAppImageIconFile(path.toStdString());
    if (!icon) return {};
    const std::vector<std::uint8_t> bytes(icon->bytes.begin(), icon->bytes.end());
    return decode(bytes, icon->format == host::AppImageIcon::Format::svg ? QByteArrayLiteral("svg")
                                                                          : QByteArrayLiteral("png"));
}

// Fills at most one of the two fields: the image when the file brings its own, otherwise the theme
// names. An empty path leaves both empty, which resolve answers with the generic icon.
FileIcon::Found FileIcon::find(const QString& path) {
    Found found;
    if (path.isEmpty()) return found;
    found.bundleImage = bundleIcon(path);
    if (found.bundleImage.isNull()) found.bundleImage = appImageIcon(path);
    if (!found.bundleImage.isNull()) return found;
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(path);
    // The exact name goes before the general one, because resolve takes the first that the theme
    // can supply.
    if (type.isValid()) found.themeNames = {type.iconName(), type.genericIconName()};
    return found;
}

// Tries the worker's image, then the theme names in order, then the built-in pictures, and reports
// through `origin` which stage answered; a null `origin` is allowed. It must run on the GUI thread
// because it makes pixmaps.
QImage FileIcon::resolve(const Found& found, int pixels, Origin* origin) {
    auto report = [origin](Origin value) {
        if (origin) *origin = value;
    };
    if (!found.bundleImage.isNull()) {
        report(Origin::Bundle);
        return found.bundleImage;
    }
    for (const QString& name : found.themeNames) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name)) continue;
        const QImage image = QIcon::fromTheme(name).pixmap(QSize(pixels, pixels)).toImage();
        if (!image.isNull()) {
            report(Origin::Theme);
            return image;
        }
    }
    // Reported before the choice between folder and page, as both count as generic.
    report(Origin::Generic);
    // A folder keeps a folder's look without a theme: a page would say file.
    if (found.themeNames.contains(QStringLiteral("folder"))) {
        const QImage folder =
            QIcon(QStringLiteral(":/images/GenericFolder.svg")).pixmap(QSize(pixels, pixels)).toImage();
        if (!folder.isNull()) return folder;
    }
    return genericIcon();
}

QImage FileIcon::genericIcon() {
    // Decoded on the first call only; the copies returned share its pixels.
    static const QImage image(QStringLiteral(":/images/GenericFile.png"));
    return image;
}

}  // namespace skarbo
