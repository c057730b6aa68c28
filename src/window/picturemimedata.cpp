// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturemimedata.cpp: the copied picture as the clipboard offers it.
#include "picturemimedata.h"

#include "pictureformat.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <utility>

namespace {

// Answers requests for a copied picture by type: the stored PNG and SVG bytes go out unchanged,
// while other image types are decoded from the PNG and encoded again at each request. What
// formats() lists and what retrieveData() converts both come from otherImageTypes(), so each type
// offered has a branch that serves it.
const QString pngType = formatNamed(QStringLiteral("png"))->mediaType;
// Looked up before main() starts, so formatNamed() must work that early and know both names.
const QString svgType = formatNamed(QStringLiteral("svg"))->mediaType;
// What QMimeData::imageData() asks for.
const QString imageType = QStringLiteral("application/x-qt-image");

// The image types Qt writes, other than the two the program writes itself.
QStringList otherImageTypes()
{
    QStringList types;
    const QList<QByteArray> written = QImageWriter::supportedMimeTypes();
    for (const QByteArray& type : written) {
        const QString name = QString::fromLatin1(type);
        if (name != pngType && name != svgType && name.startsWith(QLatin1String("image/")))
            types << name;
    }
    return types;
}

QByteArray encoded(const QImage& image, const QString& mimeType)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray());
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mimeType.toLatin1());
    if (formats.isEmpty())
        return {};
    // The buffer has no file name to tell the format from, so it must be set; where a type has
    // several format names, the first serves.
    writer.setFormat(formats.first());
    // A PNG that failed to decode arrives as a null image, which write() refuses, giving empty
    // data.
    return writer.write(image) ? buffer.data() : QByteArray();
}

} // namespace

PictureMimeData::PictureMimeData(QByteArray png, QByteArray svg)
    : png(std::move(png))
    , svg(std::move(svg))
{ }

QStringList PictureMimeData::formats() const
{
    return QStringList {pngType, svgType} + otherImageTypes();
}

QVariant PictureMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType == pngType)
        return png;
    if (mimeType == svgType)
        return svg;
    // Answered though formats() leaves it out, so imageData() still works.
    if (mimeType == imageType)
        return QImage::fromData(png, "png");
    if (otherImageTypes().contains(mimeType))
        return encoded(QImage::fromData(png, "png"), mimeType);
    return QMimeData::retrieveData(mimeType, type);
}
