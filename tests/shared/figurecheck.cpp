// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurecheck.cpp: compares frames with the picture the figure model gives.
#include "figurecheck.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

QString describe(QRgb rgb)
{
    return QColor(rgb).name();
}

QString where(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// Drops the alpha byte, which is 0xff both in RGB32 pixels and in what qRgb() makes. Black then
// becomes exactly 0, the value the checks below take to mean unlit.
QRgb rgbOnly(QRgb rgb)
{
    return rgb & 0xffffff;
}

// Reads the scan line as 32-bit values, so the image must be in a 32-bit format; faults() converts
// each frame to RGB32 first. The coordinates are not range-checked here.
QRgb pixel(const QImage& image, int x, int y)
{
    return rgbOnly(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

// Looks through the square of pixels around p, clipped to the image, and counts only centres
// inside the circle of radius gapReach. For p = (10, 10) the square is pixels 8 to 11 each way,
// but pixel (8, 8) has its centre 2.12 px away and does not count.
bool litNear(const QImage& image, QPointF p)
{
    const auto [x0, x1] = FigureRaster::pixelSpan(
        p.x() - FigureCheck::gapReach, p.x() + FigureCheck::gapReach, image.width());
    const auto [y0, y1] = FigureRaster::pixelSpan(
        p.y() - FigureCheck::gapReach, p.y() + FigureCheck::gapReach, image.height());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(image, x, y) != 0
                && std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= FigureCheck::gapReach)
                return true;
    return false;
}

} // namespace

FigureCheck::FigureCheck(DriverColour::Target target)
    : driver(target)
{ }

FigureCheck::~FigureCheck() = default;

// Builds the raster for a depth and size on first use and keeps it, since working it out visits
// every triangle of the figure. Entries are never removed, so the reference stays good as long as
// this object lives.
const FigureRaster& FigureCheck::raster(int depth, int size)
{
    auto& slot = rasters[{depth, size}];
    // edgeReach becomes the raster's nearReach, so the bits in levelsNear answer exactly the
    // question checkLitPixels() asks.
    if (!slot)
        slot = std::make_unique<FigureRaster>(FigureModel(depth), size, edgeReach);
    return *slot;
}

std::vector<QRgb> FigureCheck::levelColours(const FigureParameters& parameters) const
{
    return colours(parameters, &DriverColour::byte);
}

std::vector<QRgb> FigureCheck::fastFillColours(const FigureParameters& parameters) const
{
    return colours(parameters, &DriverColour::fastFillByte);
}

// Works out both palettes: byteOf selects which DriverColour conversion turns a channel value into
// a stored byte. Shaded at depth 4, a component of 255 at level 2 reaches it as 2 * 1.0 / 4 = 0.5.
std::vector<QRgb> FigureCheck::colours(
    const FigureParameters& parameters, int (DriverColour::*byteOf)(float) const) const
{
    const FigureModel model(parameters.depth);
    const QColor base = parameters.base;
    std::vector<QRgb> result;
    // Depth 0 still needs one colour, because the model draws its level 0 triangle at every depth.
    // Depth 3 gives levels 0, 1 and 2.
    for (int level = 0; level < std::max(1, parameters.depth); ++level) {
        const auto byte = [&](int component) {
            return (driver.*byteOf)(model.channel(component, level, parameters.shaded));
        };
        result.push_back(qRgb(byte(base.red()), byte(base.green()), byte(base.blue())));
    }
    return result;
}

QString FigureCheck::faults(const QImage& frame, const FigureParameters& parameters)
{
    // A null image measures 0 x 0 and would pass the comparison of sides, so it is tested for
    // separately.
    if (frame.width() != frame.height() || frame.isNull())
        return QStringLiteral("the frame is %1 x %2, not square").arg(frame.width()).arg(frame.height());
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    const FigureRaster& r = raster(parameters.depth, image.width());
    const std::vector<QRgb> levels = levelColours(parameters);
    FaultList faults;
    // The two outline checks complement each other: the first finds pixels that should not be lit
    // or have a wrong colour, the second finds stretches of edge that were not drawn.
    if (parameters.fill) {
        checkFill(r, image, levels, fastFillColours(parameters), faults);
    } else {
        checkLitPixels(r, image, levels, faults);
        checkEdges(r, image, levels, faults);
    }
    return faults.text();
}

void FigureCheck::checkFill(const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels,
    const std::vector<QRgb>& fastLevels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const int i = r.at(x, y);
            // This close to an edge the rasteriser may give the pixel to either side, so neither
            // colour would be a fault.
            if (r.edgeDistance[i] <= fillMargin)
                continue;
            const int level = r.topLevel[i];
            // Level -1 means that no triangle covers the centre, so the pixel must be black.
            const QRgb expected = level < 0 ? 0 : rgbOnly(levels[level]);
            const QRgb fast = level < 0 ? 0 : rgbOnly(fastLevels[level]);
            // Either palette is accepted pixel by pixel, but the message names only the ordinary
            // colour as the expected one.
            if (pixel(image, x, y) != expected && pixel(image, x, y) != fast)
                faults.add(QStringLiteral("%1 is %2, expected %3 (level %4, %5 px from an edge)")
                               .arg(where(x, y), describe(pixel(image, x, y)), describe(expected))
                               .arg(level)
                               .arg(r.edgeDistance[i]));
        }
}

// Each lit pixel lies near an edge, and has the colour of an edge that near.
void FigureCheck::checkLitPixels(
    const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const QRgb lit = pixel(image, x, y);
            if (lit == 0)
                continue;
            const int i = r.at(x, y);
            // Distances stop at the raster's distanceCap, so a pixel far out is reported as 2 px
            // away. Moving on afterwards keeps one stray pixel from counting as two faults.
            if (r.edgeDistance[i] > edgeReach) {
                faults.add(QStringLiteral("%1 is lit %2 px from every edge")
                               .arg(where(x, y))
                               .arg(r.edgeDistance[i]));
                continue;
            }
            bool known = false;
            // Where lines of several levels pass close by, any of their colours will do. A
            // levelsNear of binary 101 admits the colours of levels 0 and 2, but not that of level
            // 1.
            for (size_t level = 0; level < levels.size(); ++level)
                known = known || ((r.levelsNear[i] >> level & 1) && rgbOnly(levels[level]) == lit);
            if (!known)
                faults.add(QStringLiteral("%1 is %2, the colour of no edge near it")
                               .arg(where(x, y), describe(lit)));
        }
}

// Each point along the edges has a lit pixel near it; an edge drawn in black
// is not looked for.
void FigureCheck::checkEdges(
    const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    // Only the presence of a lit pixel is tested here, in whatever colour; checkLitPixels() judges
    // the colours. Indexing levels by t.level relies on the raster and the colours having been
    // made for the same depth.
    for (const PixelTriangle& t : r.triangles) {
        if (rgbOnly(levels[t.level]) == 0)
            continue;
        for (const QPointF p : FigureRaster::edgePoints(t))
            if (!litNear(image, p))
                faults.add(QStringLiteral("no lit pixel near (%1, %2) on an edge of level %3")
                               .arg(p.x(), 0, 'f', 1)
                               .arg(p.y(), 0, 'f', 1)
                               .arg(t.level));
    }
}
