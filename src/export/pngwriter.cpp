// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "pngencoder.h"
#include "wgl.h"
#include "windowlesscontext.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace {

using StripDrawing = std::function<bool(
    const FigureParameters& figure, int side, int rows, const std::function<bool(QByteArray strip)>& take)>;

constexpr qint64 mebibyte = qint64(1024) * 1024;

QString translated(const char* text)
{
    return QCoreApplication::translate("PngWriter", text);
}

int mebibytes(qint64 bytes)
{
    return int((bytes + mebibyte - 1) / mebibyte);
}

// Whether `bytes` more of address space can be had now, as under a limit on
// it (ulimit -v). Reserved without access, it is counted as any mapping,
// but takes no memory. Checked before drawing, as the driver does not say
// why a framebuffer cannot be made, only that it cannot (and Qt warns of it
// twice on stderr).
bool canReserve(qint64 bytes)
{
    const auto length = size_t(bytes);
    void* reserved = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    munmap(reserved, length);
    return true;
}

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
        *error = translated("cannot draw the PNG: the OpenGL driver gave no picture of %1 × %1 pixels, which "
                            "needs about %2 MiB")
                     .arg(size)
                     .arg(mebibytes(pngDrawingBytes(size)));
        return {};
    }
    QByteArray png = encoder.finish([&](double done) { tell(progress, ExportStage::Encoding, done); });
    if (png.isEmpty())
        *error = translated("cannot make the PNG: %1")
                     .arg(QCoreApplication::translate("PngEncoder", qPrintable(encoder.errorString())));
    return png;
}

// What both kinds of context share: the memory checked first, running out
// of it told in one line.
QByteArray guarded(int size, const std::function<QByteArray()>& make, QString* error)
{
    if (!canReserve(pngDrawingBytes(size))) {
        *error
            = translated("not enough memory to draw the PNG: a picture of %1 × %1 pixels needs about %2 MiB")
                  .arg(size)
                  .arg(mebibytes(pngDrawingBytes(size)));
        return {};
    }
    try {
        return make();
    } catch (const std::bad_alloc&) {
        *error = translated("cannot make the PNG: %1")
                     .arg(QCoreApplication::translate("PngEncoder", "out of memory"));
        return {};
    }
}

} // namespace

QByteArray pngPicture(
    const FigureParameters& figure, int size, wGL* view, QString* error, const ExportProgress& progress)
{
    return guarded(
        size,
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
        size,
        [&] {
            const StripDrawing draw = [&context](const FigureParameters& figure, int side, int rows,
                                          const std::function<bool(QByteArray strip)>& take) {
                return context.renderStrips(figure, side, rows, take);
            };
            return encoded(figure, size, draw, error, progress);
        },
        error);
}

qint64 pngDrawingBytes(int size)
{
    const qint64 frame = qint64(size) * size * 4;
    const qint64 drawing = 64 * mebibyte + frame / 4;
    constexpr qint64 strips = 32 * mebibyte;
    return frame + drawing + strips;
}
