#pragma once
// Image files for icon tests, built in memory: a plain PNG and an ICNS file
// holding it.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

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

}  // namespace skarbo::testing
