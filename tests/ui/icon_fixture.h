#pragma once
// Image files for icon tests, built in memory: a plain PNG and an ICNS file
// holding it; and an icon theme of one icon, made the current theme.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <string>

#include "support/fixtures.h"

namespace skarbo::testing {

// A PNG of `side` × `side` pixels filled with `colour`.
inline QByteArray pngBytes(int side, QColor colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void appendBigEndian(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// An ICNS file: "icns", the file's length, then one chunk whose type is
// `chunkType` (ic07: 128 × 128, ic08: 256 × 256) holding PNG data.
inline QByteArray icnsBytes(const QByteArray& pngData, const char* chunkType = "ic07") {
    QByteArray chunk(chunkType, 4);
    appendBigEndian(chunk, static_cast<quint32>(8 + pngData.size()));
    chunk.append(pngData);
    QByteArray file("icns", 4);
    appendBigEndian(file, static_cast<quint32>(8 + chunk.size()));
    file.append(chunk);
    return file;
}

// The icon theme "skarbo-test", current while this lives: one folder of
// 32-pixel icons of `context` holding `icon`, a green PNG. The theme and
// search paths before it are put back when it goes.
class ScopedIconTheme {
public:
    ScopedIconTheme(const char* context, const char* icon)
        : oldPaths_(QIcon::themeSearchPaths()), oldTheme_(QIcon::themeName()) {
        const std::string theme = themes_ / "icons/skarbo-test";
        const std::string folder = std::string("32x32/") + QString::fromLatin1(context).toLower().toStdString();
        makeFolders(theme + "/" + folder);
        writeFile(theme + "/index.theme", "[Icon Theme]\nName=Test\nDirectories=" + folder + "\n\n[" + folder +
                                              "]\nSize=32\nContext=" + context + "\nType=Fixed\n");
        writeFile(theme + "/" + folder + "/" + icon + ".png", pngBytes(32, Qt::green).toStdString());
        QIcon::setThemeSearchPaths({QString::fromStdString(themes_ / "icons")});
        QIcon::setThemeName(QStringLiteral("skarbo-test"));
    }
    ~ScopedIconTheme() {
        QIcon::setThemeName(oldTheme_);
        QIcon::setThemeSearchPaths(oldPaths_);
    }
    ScopedIconTheme(const ScopedIconTheme&) = delete;
    ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

private:
    TempDir themes_;
    QStringList oldPaths_;
    QString oldTheme_;
};

}  // namespace skarbo::testing
