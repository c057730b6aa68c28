// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurepoints.h: points of the figure that its geometry fixes, and how to
// read the picture there.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <cmath>

namespace figure {

// From the centre of a hexagram of side 1 to the centroid of each point.
constexpr double d = 0.38490017945975047;
// Distance from the centre to each tip of the hexagram, 1/sqrt(3).
constexpr double tip = 0.5773502691896258;

// Pixel of the 800 x 800 view under a point in the view's coordinates
// (-1..1, y up).
inline QPoint toPixel(QPointF p)
{
    return {int(std::floor((p.x() + 1) * 400)), int(std::floor((1 - p.y()) * 400))};
}

// Height of the centre of the star `levels` steps up the chain of upward
// children: level 1 is the centre, each further level adds d / 3^k.
inline double upChain(int levels)
{
    double y = 0;
    for (int k = 0; k < levels; ++k)
        y += d / std::pow(3, k);
    return y;
}

// Whether anything is lit within a pixel of the point.
inline bool litNear(const QImage& image, QPointF p, QPoint offset = {})
{
    const QPoint c = toPixel(p) + offset;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (qGray(image.pixel(c.x() + dx, c.y() + dy)) > 0)
                return true;
    return false;
}

inline QRgb at(const QImage& image, QPointF p, QPoint offset = {})
{
    return image.pixel(toPixel(p) + offset);
}

} // namespace figure
