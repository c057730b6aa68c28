// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "pngencoder.h"
#include "wgl.h"
#include "windowlesscontext.h"

#include <functional>
#include <memory>
#include <new>

namespace {

using StripDrawing = std::function<bool(
    const FigureParameters& figure, int side, int rows, const std::function<bool(QByteArray strip)>& take)>;

void tell(const ExportProgress& progress, ExportStage stage, double done)
{
    if (progress)
        progress(stage, done);
}

// The picture is compressed strip by strip as `draw` reads it back, so
// that it is never held whole: the framebuffer it draws into is the only
// full-size copy, and it is gone before the last strips are compressed.
QByteArray encoded(const FigureParameters& figure, int size, const StripDrawing& draw, QString* error,
    const ExportProgress& progress)
{
    PngEncoder encoder(size, size);
    const int strips = (size + encoder.stripRows() - 1) / encoder.stripRows();
    int read = 0;
    tell(progress, ExportStage::Drawing, 0);
    const bool drawn = draw(figure, size, encoder.stripRows(), [&](QByteArray strip) {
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

QByteArray guarded(const std::function<QByteArray()>& make, QString* error)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        *error = QStringLiteral("cannot make the PNG: out of memory");
        return {};
    }
}

} // namespace

QByteArray pngPicture(
    const FigureParameters& figure, int size, wGL* view, QString* error, const ExportProgress& progress)
{
    return guarded(
        [&] {
            std::unique_ptr<wGL> own;
            if (!view) {
                own = std::make_unique<wGL>();
                view = own.get();
            }
            // A view whose window was never made draws nothing on the
            // change, and the figure is drawn once, off screen.
            const StripDrawing draw = [view](const FigureParameters& figure, int side, int rows,
                                          const std::function<bool(QByteArray strip)>& take) {
                view->setParameters(figure);
                return view->renderStrips(side, rows, take);
            };
            return encoded(figure, size, draw, error, progress);
        },
        error);
}

QByteArray pngPicture(const FigureParameters& figure, int size, WindowlessContext& context, QString* error,
    const ExportProgress& progress)
{
    return guarded(
        [&] {
            const StripDrawing draw = [&context](const FigureParameters& figure, int side, int rows,
                                          const std::function<bool(QByteArray strip)>& take) {
                return context.renderStrips(figure, side, rows, take);
            };
            return encoded(figure, size, draw, error, progress);
        },
        error);
}
