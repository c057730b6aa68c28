// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figureraster.h: the figure model laid on the pixel grid of a square picture,
// for the checks that compare whole pictures with it.
#pragma once

#include "figuremodel.h"

#include <QPointF>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct PixelTriangle
{
    std::array<QPointF, 3> corners; // pixels: x right, y down, pixel centres at .5
    int level = 0;
};

// Which level is on top at each pixel centre, and how near each pixel centre
// is to an edge.
struct FigureRaster
{
    // Levels with an edge within nearReach of a pixel centre (at most
    // distanceCap) are noted in levelsNear.
    FigureRaster(const FigureModel& model, int size, double nearReach);

    int at(int x, int y) const { return y * size + x; }

    // First and last pixel index whose centre lies in [low, high], within 0..size-1.
    static std::pair<int, int> pixelSpan(double low, double high, int size);

    // Points at most a pixel apart along each edge of the triangle, both ends
    // included, where a drawn edge must show. An edge shorter than a pixel
    // may rasterise to nothing and has none.
    static std::vector<QPointF> edgePoints(const PixelTriangle& triangle);

    // How far from edges distances are worked out; anything farther reads as
    // this far.
    static constexpr double distanceCap = 2.0;

    int size = 0;
    double nearReach = 0;
    std::vector<PixelTriangle> triangles;
    std::vector<int> topLevel; // -1 where no triangle covers the centre
    std::vector<float> edgeDistance; // to the nearest edge, at most distanceCap
    std::vector<uint8_t> levelsNear; // bit L: an edge of level L within nearReach

private:
    void cover(const PixelTriangle& triangle);
    void markEdge(QPointF a, QPointF b, int level);
};
