// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurewalk.h: the figure's triangles in the order the view draws them,
// worked out on the CPU for the writers that need the shapes themselves.
#pragma once

#include "glmatrix.h"

#include <QPointF>

#include <array>
#include <vector>

struct FigureTriangle
{
    std::array<QPointF, 3> corners; // the view's coordinates: -1..1, y up
    int level = 0; // 0 for the first triangle, else the level of its star
    // The modelview matrix the view draws it with, as OpenGL keeps it, for
    // a picture that must have the driver's very pixels.
    GlMatrix glFrame;
};

class QTransform;

class FigureWalk
{
public:
    explicit FigureWalk(int depth);

    int depth() const { return maxDepth; }
    const std::vector<FigureTriangle>& triangles() const { return drawOrder; }

private:
    void addTriangle(const QTransform& frame, const GlMatrix& glFrame, int level);
    void addStar(const QTransform& frame, const GlMatrix& glFrame, int iteration);

    int maxDepth = 1;
    std::vector<FigureTriangle> drawOrder;
};
