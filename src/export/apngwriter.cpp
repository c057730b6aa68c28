// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// apngwriter.cpp: the figure growing as an animated PNG: a PNG whose image
// data is the deepest figure, then an animation control chunk and, for each
// depth, a frame control chunk and the frame's data in chunks of its own.
#include "apngwriter.h"

#include "picturerecord.h"
#include "pngencoder.h"

#include <QCoreApplication>

#include <new>
#include <utility>
#include <vector>

namespace {

FigureParameters atDepth(FigureParameters figure, int depth)
{
    figure.depth = static_cast<unsigned char>(depth);
    return figure;
}

PngEncoder::Channels channelsOf(const PictureOptions& options)
{
    return options.transparent() ? PngEncoder::Channels::Rgba : PngEncoder::Channels::Rgb;
}

// The file's head: the header, the density and the animation's record.
QByteArray head(
    const FigureParameters& figure, const PictureOptions& options, const AnimationOptions& animation)
{
    PngEncoder encoder(options.width, options.height, channelsOf(options));
    encoder.setDotsPerInch(options.dpi);
    encoder.addText(PictureRecord::titleKey, PictureRecord::title(figure, &animation));
    encoder.addText(PictureRecord::softwareKey, PictureRecord::software());
    encoder.addText(PictureRecord::descriptionKey,
        PictureRecord::description(figure, options, QStringLiteral("png"), &animation));
    return encoder.head();
}

void appendShort(QByteArray& out, int value)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// The frames are counted and play for ever.
QByteArray animationControl(int frames)
{
    QByteArray control;
    PngEncoder::appendBigEndian(control, static_cast<quint32>(frames));
    PngEncoder::appendBigEndian(control, 0);
    return control;
}

// A frame of the whole picture, shown for `ms`; the next replaces it
// whole, so that a transparent background stays transparent.
QByteArray frameControl(quint32 sequence, const PictureOptions& options, int ms)
{
    QByteArray control;
    PngEncoder::appendBigEndian(control, sequence);
    PngEncoder::appendBigEndian(control, static_cast<quint32>(options.width));
    PngEncoder::appendBigEndian(control, static_cast<quint32>(options.height));
    PngEncoder::appendBigEndian(control, 0);
    PngEncoder::appendBigEndian(control, 0);
    constexpr int millisecond = 1000;
    appendShort(control, ms);
    appendShort(control, millisecond);
    control += '\0'; // no disposal: the next frame covers it all
    control += '\0'; // the frame's pixels replace what is there
    return control;
}

class Animation
{
public:
    Animation(const FigureParameters& figure, const PictureOptions& options,
        const AnimationOptions& animation, ExportProgress progress)
        : figure(figure)
        , options(options)
        , animation(animation)
        , progress(std::move(progress))
        , frames(animation.lastDepth - figure.depth + 1)
    { }

    QByteArray make(QString* error)
    {
        // The deepest figure first, as the default image, and kept for the
        // last frame: each depth is drawn once.
        std::vector<QByteArray> deepest = draw(animation.lastDepth, error);
        if (deepest.empty())
            return {};
        QByteArray png = head(figure, options, animation);
        PngEncoder::appendChunk(png, "acTL", animationControl(frames));
        for (const QByteArray& piece : deepest)
            PngEncoder::appendChunk(png, "IDAT", piece);
        for (int depth = figure.depth; depth < animation.lastDepth; ++depth) {
            const std::vector<QByteArray> data = draw(depth, error);
            if (data.empty())
                return {};
            appendFrame(png, data, animation.frameMs);
        }
        appendFrame(png, deepest, animation.pauseMs);
        PngEncoder::appendChunk(png, "IEND", {});
        return png;
    }

private:
    // The picture of the figure at `depth`, as its own PNG holds it.
    std::vector<QByteArray> draw(int depth, QString* error)
    {
        const double start = drawn++;
        const ExportProgress part = [this, start](ExportStage stage, double done) {
            if (progress)
                progress(stage, (start + done) / frames);
        };
        return pngData(atDepth(figure, depth), options, error, progress ? part : ExportProgress());
    }

    void appendFrame(QByteArray& png, const std::vector<QByteArray>& data, int ms)
    {
        PngEncoder::appendChunk(png, "fcTL", frameControl(sequence++, options, ms));
        for (const QByteArray& piece : data) {
            QByteArray frameData;
            frameData.reserve(piece.size() + 4);
            PngEncoder::appendBigEndian(frameData, sequence++);
            frameData += piece;
            PngEncoder::appendChunk(png, "fdAT", frameData);
        }
    }

    const FigureParameters figure;
    const PictureOptions options;
    const AnimationOptions animation;
    const ExportProgress progress;
    const int frames;
    int drawn = 0;
    quint32 sequence = 0;
};

} // namespace

QByteArray animatedPng(const FigureParameters& figure, const PictureOptions& options,
    const AnimationOptions& animation, QString* error, const ExportProgress& progress)
{
    if (!hasRoomToDrawPng(options, error))
        return {};
    try {
        return Animation(figure, options, animation, progress).make(error);
    } catch (const std::bad_alloc&) {
        *error = QCoreApplication::translate("PngWriter", "cannot make the PNG: %1")
                     .arg(QCoreApplication::translate("PngEncoder", "out of memory"));
        return {};
    }
}
