// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "wgl.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <memory>

namespace {

QImage drawn(const FigureParameters& figure, int size, wGL* view)
{
    std::unique_ptr<wGL> own;
    if (!view) {
        own = std::make_unique<wGL>();
        view = own.get();
    }
    // A view whose window was never made draws nothing on the change, and
    // the figure is drawn once, off screen.
    view->setParameters(figure);
    return view->renderImage(size);
}

} // namespace

QByteArray pngPicture(const FigureParameters& figure, int size, wGL* view, QString* error)
{
    const QImage picture = drawn(figure, size, view);
    if (picture.isNull()) {
        *error = QStringLiteral("cannot draw the PNG: the OpenGL view gave no picture");
        return {};
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        *error = QStringLiteral("cannot make the PNG: %1").arg(writer.errorString());
        return {};
    }
    return buffer.data();
}
