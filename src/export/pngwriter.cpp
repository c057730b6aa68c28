// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.cpp: the figure as a PNG, drawn on the CPU a band at a time.
#include "pngwriter.h"

#include "addressspace.h"
#include "bandpipeline.h"
#include "figurerasteriser.h"
#include "picturerecord.h"
#include "pngencoder.h"
#include "smoothpainter.h"
#include "vectorfigure.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace {

using AddressSpace::mebibyte;
using AddressSpace::mebibytes;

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
    return QCoreApplication::translate("PngWriter", "cannot make the PNG: %1")
        .arg(QCoreApplication::translate("PngEncoder", "out of memory"));
}

QString encoderProblem(const PngEncoder& encoder)
{
    return QCoreApplication::translate("PngWriter", "cannot make the PNG: %1")
        .arg(QCoreApplication::translate("PngEncoder", qPrintable(encoder.errorString())));
}

// Bands drawn on several threads at once, a few ahead of the encoder, and
// handed to it in order, so that the picture is never held whole: the
// encoder's queue and these bands are all of it in memory at once.
bool bandsDrawn(int bandCount, const std::function<QByteArray(int band)>& draw, PngEncoder& encoder,
    QString* error, const ExportProgress& progress)
{
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
    tell(progress, ExportStage::Drawing, 0);
    const bool added
        = drawBandsInOrder(bandCount, threads, 2 * threads, draw, [&](int band, QByteArray pixels) {
              tell(progress, ExportStage::Drawing, double(band + 1) / bandCount);
              return encoder.addRows(std::move(pixels), PngEncoder::RowOrder::TopDown);
          });
    // A band not drawn, for want of memory; the encoder says why it failed.
    if (!added && encoder.errorString().isEmpty())
        *error = outOfMemory();
    return added;
}

// Smooth, painted with antialiasing; else the pixels OpenGL draws, each band
// one of the encoder's strips, so that a small picture is one strip and
// compresses as well as it can.
bool drawn(const FigureParameters& figure, const PictureOptions& options, PngEncoder& encoder, QString* error,
    const ExportProgress& progress)
{
    if (options.smooth) {
        const VectorFigure vector(figure, options);
        const SmoothPainter painter(vector);
        return bandsDrawn(
            painter.bands(), [&](int band) { return painter.band(band); }, encoder, error, progress);
    }
    const int rows = PngEncoder::stripRowsFor(options.width, options.height, channelsOf(options));
    const FigureRasteriser rasteriser(figure, options, rows);
    return bandsDrawn(
        rasteriser.bands(), [&](int band) { return rasteriser.band(band); }, encoder, error, progress);
}

} // namespace

bool hasRoomToDrawPng(const PictureOptions& options, QString* error)
{
    if (AddressSpace::canReserve(pngDrawingBytes(options)))
        return true;
    *error = QCoreApplication::translate(
        "PngWriter", "not enough memory to draw the PNG: a picture of %1 × %2 pixels needs about %3 MiB")
                 .arg(options.width)
                 .arg(options.height)
                 .arg(mebibytes(pngDrawingBytes(options)));
    return false;
}

std::vector<QByteArray> pngData(const FigureParameters& figure, const PictureOptions& options, QString* error,
    const ExportProgress& progress, QByteArray* head)
{
    try {
        PngEncoder encoder(options.width, options.height, channelsOf(options));
        describe(encoder, figure, options);
        if (head)
            *head = encoder.head();
        QString problem;
        if (!drawn(figure, options, encoder, &problem, progress)) {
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

QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, QString* error,
    const ExportProgress& progress)
{
    if (!hasRoomToDrawPng(options, error))
        return {};
    QByteArray png;
    std::vector<QByteArray> data = pngData(figure, options, error, progress, &png);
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

qint64 pngDrawingBytes(const PictureOptions& options)
{
    constexpr qint64 strips = 32 * mebibyte;
    constexpr qint64 threads = 8;
    // Smooth: the bands being painted, one a thread, each in QPainter's
    // picture and packed for the encoder.
    if (options.smooth)
        return threads * qint64(options.width) * SmoothPainter::bandRows * 4 * 2 + strips;
    // The bands being drawn, each one of the encoder's strips, and the
    // figure's shapes, a few MiB at most.
    constexpr qint64 shapes = 16 * mebibyte;
    const qint64 band = qint64(options.width) * 4
        * PngEncoder::stripRowsFor(options.width, options.height, channelsOf(options));
    return threads * band + shapes + strips;
}
