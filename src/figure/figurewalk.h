// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurewalk.h: the figure's triangles in the order the view draws them,
// worked out on the CPU for the writers that need the shapes themselves.
#pragma once

#include <QPointF>

#include <array>
#include <vector>

struct FigureTriangle
{
    std::array<QPointF, 3> corners; // the view's coordinates: -1..1, y up
    int level = 0; // 0 for the first triangle, else the level of its star
};

class QTransform;

class FigureWalk
{
public:
    explicit FigureWalk(int depth);

    int depth() const { return maxDepth; }
    const std::vector<FigureTriangle>& triangles() const { return drawOrder; }

private:
    void addTriangle(const QTransform& frame, int level);
    void addStar(const QTransform& frame, int iteration);

    int maxDepth = 1;
    std::vector<FigureTriangle> drawOrder;
};
