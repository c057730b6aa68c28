// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// vectorfigure.h: the figure as a vector picture: a background of a width and
// height in pixels and the triangles on it, grouped by colour in drawing
// order.
#pragma once

#include "figureparameters.h"
#include "pictureoptions.h"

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
    VectorFigure(const FigureParameters& parameters, const PictureOptions& options);
    // A square picture of `size` pixels on black.
    VectorFigure(const FigureParameters& parameters, int size);

    // The side of the square the figure fills.
    int size() const { return side; }
    int width() const { return options.width; }
    int height() const { return options.height; }
    // Transparent (alpha 0) where nothing lies under the figure.
    QColor background() const { return options.background; }
    const FigureParameters& figureParameters() const { return parameters; }
    // The size it prints at, among the rest.
    const PictureOptions& pictureOptions() const { return options; }
    int depth() const { return parameters.depth; }
    bool filled() const { return parameters.fill; }
    // Each drawn over the ones before it.
    const std::vector<VectorLayer>& layers() const { return drawOrder; }
    // The same triangles one level a layer, even where levels share a
    // colour: within a level, triangles only touch.
    const std::vector<VectorLayer>& levels() const { return eachLevel; }

    // The colour the view draws a level's triangles with.
    static QColor levelColour(const FigureParameters& parameters, int level);

    // Outlines are this wide, in pixels, as the view's lines are.
    static constexpr double lineWidth = 1.0;

private:
    FigureParameters parameters;
    PictureOptions options;
    int side = 0;
    std::vector<VectorLayer> drawOrder;
    std::vector<VectorLayer> eachLevel;
};
