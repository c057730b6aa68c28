// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturemimedata.h: the copied picture as the clipboard offers it.
#pragma once

#include <QByteArray>
#include <QMimeData>

// Offers the picture as the export module wrote it, byte for byte, as
// image/png and image/svg+xml, and as every other image type Qt can write,
// made from the PNG only when a program asks for that type.
// QClipboard::image() in this program still gets the picture, decoded from
// the PNG.
//
// It names no image of its own among its formats. That works around Qt's
// Wayland client (Qt 6.4), which, for data that names an image, makes every
// image/* type, PNG included, from that image with its own encoder (and SVG
// as a BMP). Can go once the oldest Qt we build with hands over a type's own
// bytes where the data has them; tst_Desktops::pastingGivesTheRenderToolsFiles
// (weston) shows it.
class PictureMimeData : public QMimeData
{
    Q_OBJECT

public:
    PictureMimeData(QByteArray png, QByteArray svg);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray png;
    QByteArray svg;
};
