#pragma once
// PictureProvider: image://picture/<folder>/<file>, the program's own
// picture at :/<folder>/<file>, an SVG or a PNG by its suffix, read with
// that format alone and fitted into the size asked for.
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace skarbo {

class PictureProvider : public QQuickImageProvider {
public:
    PictureProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The picture at :/<path>, fitted into `requested` with its proportions
    // kept (a side of 0 or less is free; an invalid size keeps the
    // picture's own). Null when `path` is not a relative path of plain
    // components ending in .svg or .png, or the picture cannot be read.
    static QImage read(const QString& path, const QSize& requested);
};

}  // namespace skarbo
