// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// vectorfigure.h: the figure as a vector picture: a black square of a size in
// pixels and the triangles on it, grouped by colour in drawing order.
#pragma once

#include "figureparameters.h"

#include <QColor>
#include <QPointF>

#include <array>
#include <vector>

struct VectorLayer
{
    QColor colour;
    std::vector<std::array<QPointF, 3>> triangles; // pixels: x right, y down
};

class VectorFigure
{
public:
    VectorFigure(const FigureParameters& parameters, int size);

    int size() const { return side; }
    int depth() const { return parameters.depth; }
    bool filled() const { return parameters.fill; }
    // Each drawn over the ones before it.
    const std::vector<VectorLayer>& layers() const { return drawOrder; }

    // The colour the view draws a level's triangles with.
    static QColor levelColour(const FigureParameters& parameters, int level);

    // Outlines are this wide, in pixels, as the view's lines are.
    static constexpr double lineWidth = 1.0;

private:
    FigureParameters parameters;
    int side = 0;
    std::vector<VectorLayer> drawOrder;
};
