// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figuremodel.h: the hexagram figure worked out from its geometry alone, so
// that tests can say what the view ought to draw without asking the view.
// It keeps its own copy of the geometry on purpose, apart from the view's and
// from the vector writers' walk, which it checks; only the parameters'
// value type is the program's.
#pragma once

#include "figureparameters.h"

#include <QPointF>

#include <array>
#include <vector>

struct ModelTriangle
{
    std::array<QPointF, 3> corners; // view coordinates: -1..1, y up
    int level = 0;
};

class FigureModel
{
public:
    explicit FigureModel(int depth);

    int depth() const { return maxDepth; }
    // Every triangle of the figure, in the order it is drawn.
    const std::vector<ModelTriangle>& triangles() const { return drawOrder; }

    // The value, 0 to 1, that one colour component (0 to 255) of the base
    // colour is drawn with at a level, rounded to float as GL receives it.
    float channel(int component, int level, bool shaded) const;

private:
    void addTriangle(QPointF centre, double scale, double angle, int level);
    void addStar(QPointF centre, double scale, double angle, int level);

    int maxDepth = 1;
    std::vector<ModelTriangle> drawOrder;
};
