// figurecheck.cpp: compares frames with the picture the figure model gives.
#include "figurecheck.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// How far from edges distances are worked out; anything farther reads as
// this far.
constexpr double distanceCap = 2.0;
// Limits the message only: FaultList goes on counting, so the total it reports can be larger.
constexpr int maxShownFaults = 5;

// A model triangle moved onto the pixel grid of one frame size by Raster's constructor; level
// indexes the vectors of level colours.
struct PixelTriangle
{
    std::array<QPointF, 3> corners; // pixels: x right, y down, pixel centres at .5
    int level = 0;
};

// The sign tells to which side of u the vector v turns, and zero means parallel. With y down, (1,
// 0) and (0, 1) give 1, a clockwise turn on screen.
double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Projects p onto the line through a and b, then clamps t to the segment, so a point beyond an end
// is measured to that end.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // A segment of no length would divide by zero; t = 0 makes the result the distance to a.
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// First and last pixel index whose centre lies in [low, high], within 0..size-1.
std::pair<int, int> pixelSpan(double low, double high, int size)
{
    // Centre i + 0.5 is at least low when i is at least low - 0.5. For 2.3 to 5.1 this gives 2 to
    // 4, centres 2.5 to 4.5. When no centre fits, first may exceed last, and the callers' loops
    // then do nothing.
    return {std::max(0, int(std::ceil(low - 0.5))), std::min(size - 1, int(std::floor(high - 0.5)))};
}

QString describe(QRgb rgb)
{
    return QColor(rgb).name();
}

QString where(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// Drops the alpha byte, so that black compares equal to 0 whatever its alpha.
QRgb rgbOnly(QRgb rgb)
{
    return rgb & 0xffffff;
}

// Reads the scan line as 32-bit values, so the image must have such a format; faults() converts it
// beforehand. The coordinates are not checked.
QRgb pixel(const QImage& image, int x, int y)
{
    return rgbOnly(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

// True when a pixel that is not black has its centre within gapReach of p. The square span limits
// the search and hypot cuts it down to a circle.
bool litNear(const QImage& image, QPointF p)
{
    const auto [x0, x1]
        = pixelSpan(p.x() - FigureCheck::gapReach, p.x() + FigureCheck::gapReach, image.width());
    const auto [y0, y1]
        = pixelSpan(p.y() - FigureCheck::gapReach, p.y() + FigureCheck::gapReach, image.height());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(image, x, y) != 0
                && std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= FigureCheck::gapReach)
                return true;
    return false;
}

} // namespace

// Counts faults and keeps the first few for the message.
class FigureCheck::FaultList
{
public:
    void add(const QString& fault)
    {
        // The count rises on every call, so the fifth fault is still kept and the sixth is only
        // counted.
        if (++count <= maxShownFaults)
            shown << fault;
    }
    QString text() const
    {
        // An empty text is how faults() reports a matching frame.
        if (count == 0)
            return {};
        return QStringLiteral("%1 faults, first: %2").arg(count).arg(shown.join(QStringLiteral("; ")));
    }

private:
    int count = 0;
    QStringList shown;
};

// The model's triangles on the pixel grid of one frame size: which level is
// on top at each pixel centre, and how near each pixel centre is to an edge.
struct FigureCheck::Raster
{
    Raster(const FigureModel& model, int size);

    // Row-major index shared by the three per-pixel vectors; x and y must lie within 0..size-1.
    int at(int x, int y) const { return y * size + x; }

    int size = 0;
    // Kept in the model's order, which decides what covers what, and walked again by checkEdges().
    std::vector<PixelTriangle> triangles;
    std::vector<int> topLevel; // -1 where no triangle covers the centre
    std::vector<float> edgeDistance; // to the nearest edge, at most distanceCap
    std::vector<uint8_t> levelsNear; // bit L: an edge of level L within edgeReach

private:
    void cover(const PixelTriangle& triangle);
    void markEdge(QPointF a, QPointF b, int level);
};

// The vectors start as uncovered, farthest away and near no level. From there cover() overwrites,
// while markEdge() only lowers distances and adds bits.
FigureCheck::Raster::Raster(const FigureModel& model, int size)
    : size(size)
    , topLevel(size_t(size) * size, -1)
    , edgeDistance(size_t(size) * size, float(distanceCap))
    , levelsNear(size_t(size) * size, 0)
{
    // One model unit is half a frame, with y turned over. At size 800 the model's (0, 0) lands on
    // (400, 400), and its (0, 0.577) on about (400, 169).
    const double half = size / 2.0;
    for (const ModelTriangle& t : model.triangles()) {
        PixelTriangle p;
        p.level = t.level;
        for (int i = 0; i < 3; ++i)
            p.corners[i] = QPointF((t.corners[i].x() + 1) * half, (1 - t.corners[i].y()) * half);
        triangles.push_back(p);
    }
    // In drawing order, so that a later triangle covers an earlier one.
    for (const PixelTriangle& t : triangles) {
        cover(t);
        for (int i = 0; i < 3; ++i)
            markEdge(t.corners[i], t.corners[(i + 1) % 3], t.level);
    }
}

// Tests each pixel centre in the triangle's bounding box and overwrites what was there, so the
// order of calls matters. A centre exactly on an edge counts as inside.
void FigureCheck::Raster::cover(const PixelTriangle& triangle)
{
    const QPointF a = triangle.corners[0], b = triangle.corners[1], c = triangle.corners[2];
    // Corners may run either way round; multiplying by this sign makes all three side tests
    // non-negative for an inside point.
    const double orientation = cross(b - a, c - a) < 0 ? -1 : 1;
    const auto inside = [&](QPointF p) {
        return orientation * cross(b - a, p - a) >= 0 && orientation * cross(c - b, p - b) >= 0
            && orientation * cross(a - c, p - c) >= 0;
    };
    const auto [x0, x1] = pixelSpan(std::min({a.x(), b.x(), c.x()}), std::max({a.x(), b.x(), c.x()}), size);
    const auto [y0, y1] = pixelSpan(std::min({a.y(), b.y(), c.y()}), std::max({a.y(), b.y(), c.y()}), size);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inside({x + 0.5, y + 0.5}))
                topLevel[at(x, y)] = triangle.level;
}

// Visits, row by row, only the pixels within distanceCap of the segment.
void FigureCheck::Raster::markEdge(QPointF a, QPointF b, int level)
{
    const auto [y0, y1]
        = pixelSpan(std::min(a.y(), b.y()) - distanceCap, std::max(a.y(), b.y()) + distanceCap, size);
    for (int y = y0; y <= y1; ++y) {
        const double centreY = y + 0.5;
        // The part of the segment within distanceCap of this row, by x.
        double t0 = 0, t1 = 1;
        // A level edge would divide by zero. It keeps its whole length, since the row span already
        // limits how far away it is.
        if (a.y() != b.y()) {
            // For an edge from y 10 to y 20 and a row centre of 14.5, t0 is 0.25 and t1 is 0.65:
            // only that stretch can reach the row.
            t0 = (centreY - distanceCap - a.y()) / (b.y() - a.y());
            t1 = (centreY + distanceCap - a.y()) / (b.y() - a.y());
            // An edge that runs upwards has a negative divisor, which puts the two limits in
            // reverse order.
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
        }
        const double xa = a.x() + t0 * (b.x() - a.x()), xb = a.x() + t1 * (b.x() - a.x());
        const auto [x0, x1] = pixelSpan(std::min(xa, xb) - distanceCap, std::max(xa, xb) + distanceCap, size);
        for (int x = x0; x <= x1; ++x) {
            // On a slanted edge the span's ends can lie farther off than distanceCap, so the exact
            // distance is worked out here. The minimum below then leaves the starting cap in
            // place.
            const double distance = distanceToSegment({x + 0.5, centreY}, a, b);
            const int i = at(x, y);
            edgeDistance[i] = std::min(edgeDistance[i], float(distance));
            // An edge of level 3 sets the bit of value 8; eight bits have room for levels 0 to 7.
            if (distance <= edgeReach)
                levelsNear[i] |= uint8_t(1u << level);
        }
    }
}

FigureCheck::FigureCheck(DriverColour::Target target)
    : driver(target)
{ }

// Defined here, after Raster is complete, so that destroying rasters sees the whole type.
FigureCheck::~FigureCheck() = default;

const FigureCheck::Raster& FigureCheck::raster(int depth, int size)
{
    // The first request for a depth and size leaves an empty slot, filled below; later ones reuse
    // it. Colour, fill and shading do not affect a raster, so they are not in the key.
    auto& slot = rasters[{depth, size}];
    if (!slot)
        slot = std::make_unique<Raster>(FigureModel(depth), size);
    return *slot;
}

std::vector<QRgb> FigureCheck::levelColours(const FigureParameters& parameters) const
{
    return colours(parameters, &DriverColour::byte);
}

// The second set of bytes that checkFill() accepts; outlined frames are held to levelColours()
// alone.
std::vector<QRgb> FigureCheck::fastFillColours(const FigureParameters& parameters) const
{
    return colours(parameters, &DriverColour::fastFillByte);
}

// Both public variants share this loop and differ only in the DriverColour method they pass. Entry
// L of the result is the colour of level L.
std::vector<QRgb> FigureCheck::colours(
    const FigureParameters& parameters, int (DriverColour::*byteOf)(float) const) const
{
    const FigureModel model(parameters.depth);
    const QColor base = parameters.base;
    std::vector<QRgb> result;
    // Even a depth below 1 gives one colour, so the result is never empty.
    for (int level = 0; level < std::max(1, parameters.depth); ++level) {
        const auto byte = [&](int component) {
            return (driver.*byteOf)(model.channel(component, level, parameters.shaded));
        };
        result.push_back(qRgb(byte(base.red()), byte(base.green()), byte(base.blue())));
    }
    return result;
}

// Rasters are kept by a single side length, hence the demand for a square frame. Filled frames are
// judged pixel by pixel against the top level, outlined ones by two checks that complete each
// other.
QString FigureCheck::faults(const QImage& frame, const FigureParameters& parameters)
{
    // A null image is 0 x 0 and would pass as square, so it is tested separately.
    if (frame.width() != frame.height() || frame.isNull())
        return QStringLiteral("the frame is %1 x %2, not square").arg(frame.width()).arg(frame.height());
    // pixel() relies on this 32-bit layout.
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    const Raster& r = raster(parameters.depth, image.width());
    const std::vector<QRgb> levels = levelColours(parameters);
    FaultList faults;
    if (parameters.fill) {
        checkFill(r, image, levels, fastFillColours(parameters), faults);
    } else {
        // Finds stray or wrongly coloured pixels but would accept a wholly black frame;
        // checkEdges() finds the missing ones.
        checkLitPixels(r, image, levels, faults);
        checkEdges(r, image, levels, faults);
    }
    return faults.text();
}

void FigureCheck::checkFill(const Raster& r, const QImage& image, const std::vector<QRgb>& levels,
    const std::vector<QRgb>& fastLevels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const int i = r.at(x, y);
            // Pixels this close to an edge are not judged at all, whichever side they fall on.
            if (r.edgeDistance[i] <= fillMargin)
                continue;
            const int level = r.topLevel[i];
            // Level -1 means background, expected black, and must be caught before it is used as
            // an index.
            const QRgb expected = level < 0 ? 0 : rgbOnly(levels[level]);
            // Either value passes, but a fault's message names only the first.
            const QRgb fast = level < 0 ? 0 : rgbOnly(fastLevels[level]);
            if (pixel(image, x, y) != expected && pixel(image, x, y) != fast)
                faults.add(QStringLiteral("%1 is %2, expected %3 (level %4, %5 px from an edge)")
                               .arg(where(x, y), describe(pixel(image, x, y)), describe(expected))
                               .arg(level)
                               .arg(r.edgeDistance[i]));
        }
}

// Each lit pixel lies near an edge, and has the colour of an edge that near.
void FigureCheck::checkLitPixels(
    const Raster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x) {
            const QRgb lit = pixel(image, x, y);
            // Black cannot be told from the background, so it is left to checkEdges() to notice
            // gaps.
            if (lit == 0)
                continue;
            const int i = r.at(x, y);
            // Distances stop at distanceCap, so a reported 2 means 2 or more.
            if (r.edgeDistance[i] > edgeReach) {
                faults.add(QStringLiteral("%1 is lit %2 px from every edge")
                               .arg(where(x, y))
                               .arg(r.edgeDistance[i]));
                continue;
            }
            // Where edges of several levels run close together, any of their colours will do: bits
            // 1 and 2 set accept level 1's or level 2's.
            bool known = false;
            for (size_t level = 0; level < levels.size(); ++level)
                known = known || ((r.levelsNear[i] >> level & 1) && rgbOnly(levels[level]) == lit);
            if (!known)
                faults.add(QStringLiteral("%1 is %2, the colour of no edge near it")
                               .arg(where(x, y), describe(lit)));
        }
}

// Steps of at most a pixel along each edge, each with a lit pixel near it.
// An edge shorter than a pixel may rasterise to nothing and is not looked
// for, nor is one drawn in black.
void FigureCheck::checkEdges(
    const Raster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults)
{
    for (const PixelTriangle& t : r.triangles) {
        if (rgbOnly(levels[t.level]) == 0)
            continue;
        for (int e = 0; e < 3; ++e) {
            const QPointF a = t.corners[e], b = t.corners[(e + 1) % 3];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (length < 1)
                continue;
            // Rounding up keeps steps within a pixel: a length of 2.5 gives 3 steps of 0.83, and 4
            // points with both ends.
            const int steps = int(std::ceil(length));
            for (int k = 0; k <= steps; ++k) {
                const QPointF p = a + (b - a) * (double(k) / steps);
                // Any lit colour counts here, even that of a neighbouring edge; checkLitPixels()
                // judges the colours.
                if (!litNear(image, p))
                    faults.add(QStringLiteral("no lit pixel near (%1, %2) on an edge of level %3")
                                   .arg(p.x(), 0, 'f', 1)
                                   .arg(p.y(), 0, 'f', 1)
                                   .arg(t.level));
            }
        }
    }
}
