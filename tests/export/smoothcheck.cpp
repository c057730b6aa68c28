// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// smoothcheck.cpp: antialiased pictures against the figure model, within a
// tolerance where the model says what a pixel must be.
#include "smoothcheck.h"

#include "faultlist.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Channels = std::array<int, 3>;

Channels channels(QRgb rgb)
{
    return {qRed(rgb), qGreen(rgb), qBlue(rgb)};
}

int brightest(QRgb rgb)
{
    return std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
}

// Reads the scan line directly as 32-bit pixels, so the image must already be in a 32-bit format,
// as faults() makes it, and x and y must lie inside it: nothing here checks either.
QRgb pixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

QString where(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

QString describe(QRgb rgb)
{
    return QColor(rgb).name();
}

// Compares channel by channel and ignores alpha. With a tolerance of 2, a channel of 51 matches 49
// to 53, and 54 fails.
bool near(QRgb actual, QRgb expected)
{
    const Channels a = channels(actual), e = channels(expected);
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a.at(i) - e.at(i)) > SmoothCheck::tolerance)
            return false;
    return true;
}

// The brightest component of the brightest pixel whose centre lies within
// gapReach of p.
int brightestNear(const QImage& image, QPointF p)
{
    const double reach = SmoothCheck::gapReach;
    const auto [x0, x1] = FigureRaster::pixelSpan(p.x() - reach, p.x() + reach, image.width());
    const auto [y0, y1] = FigureRaster::pixelSpan(p.y() - reach, p.y() + reach, image.height());
    // The span is a square, so the distance test drops its corners: for p = (10, 10) the centre
    // (9.5, 9.5) is 0.71 away and counts, while (8.5, 9.5) is 1.58 away and does not. With no
    // centre in reach the result stays 0, which checkEdges() takes as unlit.
    int result = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= reach)
                result = std::max(result, brightest(pixel(image, x, y)));
    return result;
}

void checkFill(const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const int i = r.at(x, y);
            if (r.edgeDistance[i] <= SmoothCheck::clearance)
                continue;
            const int level = r.topLevel[i];
            // A negative level means that no triangle covers this centre, so it must not be used
            // as an index.
            const QRgb expected = level < 0 ? qRgb(0, 0, 0) : levels.at(level);
            if (!near(pixel(image, x, y), expected))
                faults.add(QStringLiteral("%1 is %2, expected %3 (level %4)")
                               .arg(where(x, y), describe(pixel(image, x, y)), describe(expected))
                               .arg(level));
        }
}

// Dark away from the edges; near them no component above the brightest edge
// colour there, which a mix of those colours with black cannot exceed.
void checkLight(
    const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const int i = r.at(x, y);
            const QRgb lit = pixel(image, x, y);
            // Bit n of levelsNear stands for level n, so a mask of 5 admits levels 0 and 2. The
            // bound is taken per channel: (200, 0, 0) and (0, 100, 0) together allow (200, 100,
            // 0). With no bit set it stays black.
            Channels bound = {0, 0, 0};
            for (size_t level = 0; level < levels.size(); ++level)
                if (r.levelsNear[i] >> level & 1)
                    for (size_t c = 0; c < bound.size(); ++c)
                        bound.at(c) = std::max(bound.at(c), channels(levels[level]).at(c));
            const Channels actual = channels(lit);
            for (size_t c = 0; c < bound.size(); ++c)
                if (actual.at(c) > bound.at(c) + SmoothCheck::tolerance) {
                    faults.add(r.edgeDistance[i] > SmoothCheck::lineReach
                            ? QStringLiteral("%1 is lit %2, %3 px from every edge")
                                  .arg(where(x, y), describe(lit))
                                  .arg(r.edgeDistance[i])
                            : QStringLiteral("%1 is %2, brighter than the edges near it")
                                  .arg(where(x, y), describe(lit)));
                    // One fault a pixel is enough, even if several channels are too bright.
                    break;
                }
        }
}

// Each point along the edges has a lit pixel near it; an edge drawn in black
// is not looked for.
void checkEdges(
    const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    int dimmest = 255;
    for (const QRgb colour : levels)
        dimmest = std::min(dimmest, brightest(colour));
    // One threshold serves all levels, set by the dimmest, so a dim edge is not held to a bright
    // one's standard. A dimmest colour of 153 gives 61.2, rounded up to 62; the floor of tolerance
    // + 1 keeps a pixel that passes for black from counting as lit.
    const int lit = std::max(SmoothCheck::tolerance + 1, int(std::ceil(SmoothCheck::litShare * dimmest)));
    for (const PixelTriangle& t : r.triangles) {
        if (brightest(levels.at(t.level)) <= SmoothCheck::tolerance)
            continue;
        for (const QPointF p : FigureRaster::edgePoints(t))
            if (brightestNear(image, p) < lit)
                faults.add(QStringLiteral("nothing lit near (%1, %2) on an edge of level %3")
                               .arg(p.x(), 0, 'f', 1)
                               .arg(p.y(), 0, 'f', 1)
                               .arg(t.level));
    }
}

} // namespace

std::vector<QRgb> SmoothCheck::levelColours(const FigureParameters& parameters)
{
    const FigureModel model(parameters.depth);
    const QColor base = parameters.base;
    std::vector<QRgb> result;
    // Depth 0 still gets one colour, so the list is never empty.
    for (int level = 0; level < std::max(1, parameters.depth); ++level) {
        const auto byte = [&](int component) {
            // Scales to 255 and rounds to nearest, halves upward: 0.5 becomes 127.5, then 128.
            return int(std::lround(model.channel(component, level, parameters.shaded) * 255.0));
        };
        result.push_back(qRgb(byte(base.red()), byte(base.green()), byte(base.blue())));
    }
    return result;
}

QString SmoothCheck::faults(const QImage& picture, const FigureParameters& parameters)
{
    // A null image is 0 x 0 and would pass the square test, hence the separate check.
    if (picture.isNull() || picture.width() != picture.height())
        return QStringLiteral("the picture is %1 x %2, not square")
            .arg(picture.width())
            .arg(picture.height());
    // pixel() relies on this 32-bit layout.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const FigureRaster& r = raster(parameters.depth, image.width());
    const std::vector<QRgb> levels = levelColours(parameters);
    FaultList faults;
    if (parameters.fill) {
        checkFill(r, image, levels, faults);
    } else {
        // The two checks complement each other: an all-black picture passes checkLight(), and only
        // checkEdges() notices the missing lines.
        checkLight(r, image, levels, faults);
        checkEdges(r, image, levels, faults);
    }
    return faults.text();
}

// Builds the raster for a depth and size on first use and keeps it for later pictures. The
// reference stays valid as long as this SmoothCheck, since entries are never removed or replaced.
// lineReach is a constant, so the key leaves it out.
const FigureRaster& SmoothCheck::raster(int depth, int size)
{
    auto& slot = rasters[{depth, size}];
    if (!slot)
        slot = std::make_unique<FigureRaster>(FigureModel(depth), size, lineReach);
    return *slot;
}
