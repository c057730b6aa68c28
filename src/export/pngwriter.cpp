// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "pngencoder.h"
#include "wgl.h"

#include <memory>
#include <new>

namespace {

void tell(const ExportProgress& progress, ExportStage stage, double done)
{
    if (progress)
        progress(stage, done);
}

// The picture is compressed strip by strip as the view reads it back, so
// that it is never held whole: the view's framebuffer is the only
// full-size copy, and it is gone before the last strips are compressed.
QByteArray encoded(const FigureParameters& figure, const PictureOptions& options, wGL& view, QString* error,
    const ExportProgress& progress)
{
    // A view whose window was never made draws nothing on the change, and
    // the figure is drawn once, off screen.
    view.setParameters(figure);
    PngEncoder encoder(options.width, options.height);
    const int strips = (options.height + encoder.stripRows() - 1) / encoder.stripRows();
    int read = 0;
    tell(progress, ExportStage::Drawing, 0);
    const QRect square(options.figureOrigin(), QSize(options.figureSide(), options.figureSide()));
    const bool drawn = view.renderStrips(
        options.size(), square, options.background, encoder.stripRows(), [&](QByteArray strip) {
            tell(progress, ExportStage::ReadingBack, double(read++) / strips);
            return encoder.addRows(std::move(strip), PngEncoder::RowOrder::BottomUp);
        });
    if (!drawn && encoder.errorString().isEmpty()) {
        *error = QStringLiteral("cannot draw the PNG: the OpenGL view gave no picture");
        return {};
    }
    QByteArray png = encoder.finish([&](double done) { tell(progress, ExportStage::Encoding, done); });
    if (png.isEmpty())
        *error = QStringLiteral("cannot make the PNG: %1").arg(encoder.errorString());
    return png;
}

} // namespace

QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, wGL* view,
    QString* error, const ExportProgress& progress)
{
    try {
        std::unique_ptr<wGL> own;
        if (!view) {
            own = std::make_unique<wGL>();
            view = own.get();
        }
        return encoded(figure, options, *view, error, progress);
    } catch (const std::bad_alloc&) {
        *error = QStringLiteral("cannot make the PNG: out of memory");
        return {};
    }
}
