// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// vectorfigure.cpp: the walked figure on the picture's pixel grid.
#include "vectorfigure.h"

#include "figuregeometry.h"
#include "figurewalk.h"

#include <algorithm>
#include <utility>

// The view draws depth first, a star's own triangle before its six smaller
// stars. Drawing level by level covers the same way: a triangle lies over
// those of its star's ancestors, which have lower levels, and the stars of two
// different branches lie in discs that only touch. So one layer per level
// holds every triangle of that level, and a layer of the same colour as the
// one before it joins that one.
VectorFigure::VectorFigure(const FigureParameters& parameters, int size)
    : VectorFigure(parameters, PictureOptions::square(size))
{ }

VectorFigure::VectorFigure(const FigureParameters& parameters, const PictureOptions& options)
    : parameters(parameters)
    , options(options)
    , side(options.figureSide())
{
    std::vector<VectorLayer> levels(static_cast<size_t>(std::max(1, parameters.depth)));
    for (size_t level = 0; level < levels.size(); ++level)
        levels[level].colour = levelColour(parameters, static_cast<int>(level));

    // The view's square -1..1, y up, fills the figure's square, y down.
    const double half = side / 2.0;
    const QPointF origin = options.figureOrigin();
    const auto toPixels
        = [half, origin](QPointF p) { return origin + QPointF((p.x() + 1) * half, (1 - p.y()) * half); };
    const FigureWalk walk(parameters.depth);
    for (const FigureTriangle& t : walk.triangles())
        levels.at(static_cast<size_t>(t.level))
            .triangles.push_back({toPixels(t.corners[0]), toPixels(t.corners[1]), toPixels(t.corners[2])});

    for (const VectorLayer& layer : levels) {
        if (!drawOrder.empty() && drawOrder.back().colour == layer.colour) {
            auto& joined = drawOrder.back().triangles;
            joined.insert(joined.end(), layer.triangles.begin(), layer.triangles.end());
        } else {
            drawOrder.push_back(layer);
        }
    }
    eachLevel = std::move(levels);
}

// Shaded, level L of a figure of depth D gets L/D of each component of the
// base colour; the first triangle and an unshaded figure get the base colour.
// The view hands GL the same fraction, which stores its nearest byte.
QColor VectorFigure::levelColour(const FigureParameters& parameters, int level)
{
    const QColor& base = parameters.base;
    if (!parameters.shaded || level == 0)
        return QColor(base.red(), base.green(), base.blue());
    const auto shade = [&](int component) {
        return qRound(FigureGeometry::shadedChannel(component, static_cast<unsigned int>(level),
                          static_cast<unsigned int>(parameters.depth))
            * 255);
    };
    return QColor(shade(base.red()), shade(base.green()), shade(base.blue()));
}

QPainterPath layerPath(const VectorLayer& layer)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& corners : layer.triangles) {
        path.moveTo(corners[0]);
        path.lineTo(corners[1]);
        path.lineTo(corners[2]);
        path.closeSubpath();
    }
    return path;
}
