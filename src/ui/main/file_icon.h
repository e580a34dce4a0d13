#pragma once
// FileIcon: a file's icon, drawn to fit a size × size square. For an
// application bundle it is the bundle's own icon (CFBundleIconFile in
// Contents/Resources), for an AppImage the icon inside its image; otherwise, or when that cannot be read, the theme's
// icon for the file's type; failing that, a generic icon from the program's
// resources. The file is read on a worker thread, never on the GUI thread.
#include <QFutureWatcher>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

class FileIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY imageChanged)
    Q_PROPERTY(QString origin READ originName NOTIFY imageChanged)

public:
    enum class Origin { None, Bundle, Theme, Generic };

    // What the worker thread finds: the bundle's own image when it has one,
    // else the names of the theme icons for the file's type.
    struct Found {
        QImage bundleImage;
        QStringList themeNames;
    };

    explicit FileIcon(QQuickItem* parent = nullptr);

    QString url() const { return url_; }
    void setUrl(const QString& url);
    qreal size() const { return size_; }
    void setSize(qreal size);
    bool ready() const { return !image_.isNull(); }
    QImage image() const { return image_; }
    Origin origin() const { return origin_; }
    QString originName() const;

    void paint(QPainter* painter) override;

    // A file URL or a plain path, as a path; empty for other URLs.
    static QString pathOf(const QString& url);
    // The bundle's own icon, read safely; null when there is none. Safe to
    // call on any thread.
    static QImage bundleIcon(const QString& bundlePath);
    // The icon inside an AppImage's image, read without running it; null
    // when there is none. Safe to call on any thread.
    static QImage appImageIcon(const QString& path);
    // The worker's part: reads the file system only. Safe on any thread.
    static Found find(const QString& path);
    // The GUI thread's part: theme icon, then the generic one; never null.
    static QImage resolve(const Found& found, int pixels, Origin* origin = nullptr);
    // The generic icon shipped with the program.
    static QImage genericIcon();

signals:
    void urlChanged();
    void sizeChanged();
    void imageChanged();

protected:
    void componentComplete() override;

private:
    void reload();

    QString url_;
    qreal size_ = 18;
    QImage image_;
    Origin origin_ = Origin::None;
    QFutureWatcher<Found>* watcher_ = nullptr;
};

}  // namespace skarbo
