// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "picturerecord.h"
#include "pngencoder.h"
#include "smoothpainter.h"
#include "vectorfigure.h"
#include "wgl.h"
#include "windowlesscontext.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace {

// Draws the picture of `options` into a framebuffer of its size and hands
// its strips of `rows` rows to `take`.
using StripDrawing = std::function<bool(const FigureParameters& figure, const PictureOptions& options,
    int rows, const std::function<bool(QByteArray strip)>& take)>;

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

// The square the figure fills, y down.
QRect squareOf(const PictureOptions& options)
{
    return {options.figureOrigin(), QSize(options.figureSide(), options.figureSide())};
}

void tell(const ExportProgress& progress, ExportStage stage, double done)
{
    if (progress)
        progress(stage, done);
}

// An alpha channel only where the background is transparent.
PngEncoder::Channels channelsOf(const PictureOptions& options)
{
    return options.transparent() ? PngEncoder::Channels::Rgba : PngEncoder::Channels::Rgb;
}

// The picture's record, in its text chunks, and its printed size.
void describe(PngEncoder& encoder, const FigureParameters& figure, const PictureOptions& options)
{
    encoder.setDotsPerInch(options.dpi);
    encoder.addText(PictureRecord::titleKey, PictureRecord::title(figure));
    encoder.addText(PictureRecord::softwareKey, PictureRecord::software());
    encoder.addText(
        PictureRecord::descriptionKey, PictureRecord::description(figure, options, QStringLiteral("png")));
}

QString outOfMemory()
{
    return translated("cannot make the PNG: %1")
        .arg(QCoreApplication::translate("PngEncoder", "out of memory"));
}

// The picture is compressed strip by strip as `draw` reads it back, so
// that it is never held whole: the framebuffer it draws into is the only
// full-size copy, and it is gone before the last strips are compressed.
bool drawnStrips(const FigureParameters& figure, const PictureOptions& options, const StripDrawing& draw,
    PngEncoder& encoder, QString* error, const ExportProgress& progress)
{
    const int strips = (options.height + encoder.stripRows() - 1) / encoder.stripRows();
    int read = 0;
    tell(progress, ExportStage::Drawing, 0);
    const bool drawn = draw(figure, options, encoder.stripRows(), [&](QByteArray strip) {
        tell(progress, ExportStage::ReadingBack, double(read++) / strips);
        return encoder.addRows(std::move(strip), PngEncoder::RowOrder::BottomUp);
    });
    if (!drawn && encoder.errorString().isEmpty()) {
        *error = translated("cannot draw the PNG: the OpenGL driver gave no picture of %1 × %2 pixels, which "
                            "needs about %3 MiB")
                     .arg(options.width)
                     .arg(options.height)
                     .arg(mebibytes(pngDrawingBytes(options)));
        return false;
    }
    return drawn;
}

// Bands painted on several threads at once, a few at a time, and handed to
// the encoder in order.
bool paintedBands(const FigureParameters& figure, const PictureOptions& options, PngEncoder& encoder,
    QString* error, const ExportProgress& progress)
{
    const VectorFigure vector(figure, options);
    const SmoothPainter painter(vector);
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
    std::vector<QByteArray> bands(static_cast<size_t>(threads));
    std::atomic<bool> outOfMemory = false;
    const auto paint = [&](int slot, int band) {
        try {
            bands[static_cast<size_t>(slot)] = painter.band(band);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    };
    tell(progress, ExportStage::Drawing, 0);
    for (int first = 0; first < painter.bands(); first += threads) {
        const int count = std::min(threads, painter.bands() - first);
        std::vector<std::thread> workers;
        int slot = 1;
        try {
            for (; slot < count; ++slot)
                workers.emplace_back(paint, slot, first + slot);
        } catch (const std::system_error&) {
            // No thread could start (a tight limit on the address space):
            // the rest are painted here.
        }
        for (int rest = slot; rest < count; ++rest)
            paint(rest, first + rest);
        paint(0, first);
        for (std::thread& worker : workers)
            worker.join();
        for (int i = 0; i < count; ++i) {
            QByteArray& band = bands[static_cast<size_t>(i)];
            if (outOfMemory || band.isEmpty()) {
                *error = ::outOfMemory();
                return false;
            }
            if (!encoder.addRows(std::move(band), PngEncoder::RowOrder::TopDown))
                return false;
            band = QByteArray();
        }
        tell(progress, ExportStage::Drawing, double(first + count) / painter.bands());
    }
    return true;
}

// Hard edges drawn by `draw`, smooth ones painted on the CPU without it.
PngRows rowsOf(const StripDrawing& draw)
{
    return [draw](const FigureParameters& figure, const PictureOptions& options, PngEncoder& encoder,
               QString* error, const ExportProgress& progress) {
        if (options.smooth)
            return paintedBands(figure, options, encoder, error, progress);
        return drawnStrips(figure, options, draw, encoder, error, progress);
    };
}

// Why the encoder failed, in the writer's words.
QString encoderProblem(const PngEncoder& encoder)
{
    return translated("cannot make the PNG: %1")
        .arg(QCoreApplication::translate("PngEncoder", qPrintable(encoder.errorString())));
}

} // namespace

bool hasRoomToDrawPng(const PictureOptions& options, QString* error)
{
    if (canReserve(pngDrawingBytes(options)))
        return true;
    *error = translated("not enough memory to draw the PNG: a picture of %1 × %2 pixels needs about %3 MiB")
                 .arg(options.width)
                 .arg(options.height)
                 .arg(mebibytes(pngDrawingBytes(options)));
    return false;
}

std::vector<QByteArray> pngData(const FigureParameters& figure, const PictureOptions& options,
    const PngRows& rows, QString* error, const ExportProgress& progress, QByteArray* head)
{
    try {
        PngEncoder encoder(options.width, options.height, channelsOf(options));
        describe(encoder, figure, options);
        if (head)
            *head = encoder.head();
        QString problem;
        if (!rows(figure, options, encoder, &problem, progress)) {
            *error = problem.isEmpty() ? encoderProblem(encoder) : problem;
            return {};
        }
        std::vector<QByteArray> data
            = encoder.finishData([&](double done) { tell(progress, ExportStage::Encoding, done); });
        if (data.empty())
            *error = encoderProblem(encoder);
        return data;
    } catch (const std::bad_alloc&) {
        *error = outOfMemory();
        return {};
    }
}

namespace {

// The whole file: the head, the data in one chunk a strip, the end.
QByteArray pngFile(const FigureParameters& figure, const PictureOptions& options, const PngRows& rows,
    QString* error, const ExportProgress& progress)
{
    if (!hasRoomToDrawPng(options, error))
        return {};
    QByteArray png;
    std::vector<QByteArray> data = pngData(figure, options, rows, error, progress, &png);
    if (data.empty())
        return {};
    try {
        for (QByteArray& piece : data) {
            PngEncoder::appendChunk(png, "IDAT", piece);
            piece = QByteArray();
        }
        PngEncoder::appendChunk(png, "IEND", {});
        return png;
    } catch (const std::bad_alloc&) {
        *error = outOfMemory();
        return {};
    }
}

} // namespace

PngRows pngRows(wGL& view)
{
    // A view whose window was never made draws nothing on the change, and
    // the figure is drawn once, off screen.
    return rowsOf([&view](const FigureParameters& figure, const PictureOptions& options, int rows,
                      const std::function<bool(QByteArray strip)>& take) {
        view.setParameters(figure);
        return view.renderStrips(options.size(), squareOf(options), options.background, rows, take);
    });
}

PngRows pngRows(WindowlessContext& context)
{
    return rowsOf([&context](const FigureParameters& figure, const PictureOptions& options, int rows,
                      const std::function<bool(QByteArray strip)>& take) {
        return context.renderStrips(
            figure, options.size(), squareOf(options), options.background, rows, take);
    });
}

QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, wGL* view,
    QString* error, const ExportProgress& progress)
{
    if (!hasRoomToDrawPng(options, error))
        return {};
    std::unique_ptr<wGL> own;
    if (!view && !options.smooth) {
        own = std::make_unique<wGL>();
        view = own.get();
    }
    if (!view)
        return pngFile(figure, options, rowsOf({}), error, progress);
    return pngFile(figure, options, pngRows(*view), error, progress);
}

QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options,
    WindowlessContext& context, QString* error, const ExportProgress& progress)
{
    return pngFile(figure, options, pngRows(context), error, progress);
}

qint64 pngDrawingBytes(const PictureOptions& options)
{
    constexpr qint64 strips = 32 * mebibyte;
    // Smooth, no framebuffer is made: the bands being painted, one a
    // thread, each in QPainter's picture and packed for the encoder.
    if (options.smooth)
        return 8 * qint64(options.width) * SmoothPainter::bandRows * 4 * 2 + strips;
    const qint64 frame = qint64(options.width) * options.height * 4;
    const qint64 drawing = 64 * mebibyte + frame / 4;
    return frame + drawing + strips;
}
