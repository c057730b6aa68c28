// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure drawn by the view off screen, as a PNG.
#include "pngwriter.h"

#include "picturerecord.h"
#include "pngencoder.h"
#include "smoothpainter.h"
#include "vectorfigure.h"
#include "wgl.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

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

// The picture's record, in its text chunks.
void addRecord(PngEncoder& encoder, const FigureParameters& figure, const PictureOptions& options)
{
    encoder.addText(PictureRecord::titleKey, PictureRecord::title(figure));
    encoder.addText(PictureRecord::softwareKey, PictureRecord::software());
    encoder.addText(
        PictureRecord::descriptionKey, PictureRecord::description(figure, options, QStringLiteral("png")));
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
    PngEncoder encoder(options.width, options.height, channelsOf(options));
    addRecord(encoder, figure, options);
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

// Bands painted on several threads at once, a few at a time, and handed to
// the encoder in order.
QByteArray smoothEncoded(const FigureParameters& figure, const PictureOptions& options, QString* error,
    const ExportProgress& progress)
{
    const VectorFigure vector(figure, options);
    const SmoothPainter painter(vector);
    PngEncoder encoder(options.width, options.height, channelsOf(options));
    addRecord(encoder, figure, options);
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
                *error = QStringLiteral("cannot make the PNG: out of memory");
                return {};
            }
            if (!encoder.addRows(std::move(band), PngEncoder::RowOrder::TopDown))
                break;
            band = QByteArray();
        }
        tell(progress, ExportStage::Drawing, double(first + count) / painter.bands());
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
        if (options.smooth)
            return smoothEncoded(figure, options, error, progress);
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
