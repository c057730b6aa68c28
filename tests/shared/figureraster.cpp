// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figureraster.cpp: the figure model on a picture's pixel grid.
#include "figureraster.h"

#include <algorithm>
#include <cmath>

namespace {

// The z component of the cross product; its sign tells on which side of u the vector v lies.
double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Projects p onto the line through a and b, then limits t to 0..1 so that a point beyond an end is
// measured to that end. With a = (0, 0), b = (4, 0) and p = (6, 0), t is 1.5, becomes 1, and the
// distance is 2. A segment of no length is measured to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

// Pixel i has its centre at i + 0.5, hence the half taken off both bounds. From 1.2 to 3.6 gives
// pixels 1 to 3; from 1.6 to 2.4 holds no centre and gives 2 to 1, over which the callers' loops
// do nothing.
std::pair<int, int> FigureRaster::pixelSpan(double low, double high, int size)
{
    return {std::max(0, int(std::ceil(low - 0.5))), std::min(size - 1, int(std::floor(high - 0.5)))};
}

std::vector<QPointF> FigureRaster::edgePoints(const PixelTriangle& triangle)
{
    std::vector<QPointF> points;
    for (int e = 0; e < 3; ++e) {
        const QPointF a = triangle.corners.at(e), b = triangle.corners.at((e + 1) % 3);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (length < 1)
            continue;
        // Rounding up keeps the spacing within a pixel: a length of 2.5 gives 3 steps, so 4 points
        // 0.83 px apart.
        const int steps = int(std::ceil(length));
        for (int k = 0; k <= steps; ++k)
            points.push_back(a + (b - a) * (double(k) / steps));
    }
    return points;
}

FigureRaster::FigureRaster(const FigureModel& model, int size, double nearReach)
    : size(size)
    , nearReach(nearReach)
    , topLevel(size_t(size) * size, -1)
    , edgeDistance(size_t(size) * size, float(distanceCap))
    , levelsNear(size_t(size) * size, 0)
{
    // Maps -1..1 to 0..size and turns y over. At size 800 the model's apex (0, 0.577) lands at
    // about (400, 169).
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
        // Edges are marked even where a later triangle covers them, so edgeDistance and levelsNear
        // take in hidden edges too.
        cover(t);
        for (int i = 0; i < 3; ++i)
            markEdge(t.corners[i], t.corners[(i + 1) % 3], t.level);
    }
}

void FigureRaster::cover(const PixelTriangle& triangle)
{
    const QPointF a = triangle.corners[0], b = triangle.corners[1], c = triangle.corners[2];
    // The sign makes the inside test work for corners listed in either direction. Centres exactly
    // on an edge count as inside.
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
void FigureRaster::markEdge(QPointF a, QPointF b, int level)
{
    const auto [y0, y1]
        = pixelSpan(std::min(a.y(), b.y()) - distanceCap, std::max(a.y(), b.y()) + distanceCap, size);
    for (int y = y0; y <= y1; ++y) {
        const double centreY = y + 0.5;
        // The part of the segment within distanceCap of this row, by x.
        double t0 = 0, t1 = 1;
        // Solves for where the segment comes within distanceCap above and below the row. From (10,
        // 10) to (30, 50), row 30 gives t from 0.4625 to 0.5625, x from 19.25 to 21.25, and so
        // pixels 17 to 22. A level segment would divide by zero and keeps its whole length.
        if (a.y() != b.y()) {
            t0 = (centreY - distanceCap - a.y()) / (b.y() - a.y());
            t1 = (centreY + distanceCap - a.y()) / (b.y() - a.y());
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
            const double distance = distanceToSegment({x + 0.5, centreY}, a, b);
            const int i = at(x, y);
            // Every entry starts at distanceCap, so a corner of the span that lies farther out
            // leaves it unchanged.
            edgeDistance[i] = std::min(edgeDistance[i], float(distance));
            // The mask has eight bits, so levels 0 to 7 fit; the cast would drop the bit of any
            // higher level.
            if (distance <= nearReach)
                levelsNear[i] |= uint8_t(1u << level);
        }
    }
}
