// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// smoothcheck.h: compares a picture that another program drew, with
// antialiasing, from one of the vector files with the picture the figure
// model gives.
#pragma once

#include "figureparameters.h"
#include "figureraster.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class SmoothCheck
{
public:
    // Empty when the picture (square, any size) is the figure, else the
    // number of faults and the first few of them. Filled: every pixel whose
    // centre lies more than clearance from every edge has, within tolerance,
    // the colour of the last triangle drawn over that centre (black where
    // there is none). Outlined: every pixel farther than lineReach from every
    // edge is black within tolerance, no pixel is brighter in any component
    // than the edges near it, and along every edge at least a pixel long a
    // pixel within gapReach is lit.
    QString faults(const QImage& picture, const FigureParameters& parameters);

    // The 8-bit colour of each level, 0 to depth - 1: the nearest byte of the
    // value the model gives.
    static std::vector<QRgb> levelColours(const FigureParameters& parameters);

    // Per component, out of 255.
    static constexpr int tolerance = 2;
    // In pixels. A pixel whose centre lies half its diagonal (0.71) from every
    // edge lies wholly inside one triangle or outside all; a little more
    // allows for a rasteriser that rounds corners to a sub-pixel grid.
    static constexpr double clearance = 1.0;
    // A line one pixel wide touches the pixels whose centres lie within half
    // a line and half a diagonal of it.
    static constexpr double lineReach = 1.25;
    // A pixel at least partly covered by a line through a point has its
    // centre within half a diagonal of the point; its neighbour along the
    // line may hold more of it.
    static constexpr double gapReach = 1.0;
    // The least share of an edge's colour that a lit pixel near it shows:
    // the pixel best covered by a line one pixel wide is at least half in it.
    static constexpr double litShare = 0.4;

private:
    const FigureRaster& raster(int depth, int size);

    std::map<std::pair<int, int>, std::unique_ptr<FigureRaster>> rasters;
};
