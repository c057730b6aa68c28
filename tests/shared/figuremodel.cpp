// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figuremodel.cpp: the hexagram figure worked out from its geometry alone.
#include "figuremodel.h"

#include <cmath>

namespace {

const double sqrt3 = std::sqrt(3.0);

// The side-1 equilateral triangle, apex up, centroid at the origin.
const std::array<QPointF, 3> unitTriangle = {
    QPointF(0, 1 / sqrt3),
    QPointF(-0.5, -1 / (2 * sqrt3)),
    QPointF(0.5, -1 / (2 * sqrt3)),
};

// A hexagram of side 1 has its six point triangles' centroids this far from
// its centre; a star of one third the size sits on each.
const double pointDistance = 2 * sqrt3 / 9;

// Directions of the six smaller stars, clockwise from up, in drawing order.
constexpr std::array<double, 6> starDirections = {0, 60, -60, 180, 120, -120};

// Turns p clockwise by angle degrees about the origin.
QPointF turned(QPointF p, double angle)
{
    const double a = angle * M_PI / 180;
    return {p.x() * std::cos(a) + p.y() * std::sin(a), -p.x() * std::sin(a) + p.y() * std::cos(a)};
}

} // namespace

FigureModel::FigureModel(int depth)
    : maxDepth(depth)
{
    addTriangle({0, 0}, 1, 0, 0);
    addStar({0, 0}, 1, 0, 1);
}

float FigureModel::channel(int component, int level, bool shaded) const
{
    const double full = component / 255.0;
    if (!shaded || level == 0)
        return static_cast<float>(full);
    return static_cast<float>(level * full / maxDepth);
}

// The unit triangle scaled, turned clockwise by angle degrees and moved to
// centre.
void FigureModel::addTriangle(QPointF centre, double scale, double angle, int level)
{
    ModelTriangle t;
    t.level = level;
    for (int i = 0; i < 3; ++i)
        t.corners[i] = centre + scale * turned(unitTriangle[i], angle);
    drawOrder.push_back(t);
}

// A star at a level whose upright triangle (drawn by its parent as one of
// the parent's points) has this centre, scale and turn: first its turned
// triangle, which completes the hexagram, then the six smaller stars.
void FigureModel::addStar(QPointF centre, double scale, double angle, int level)
{
    if (level >= maxDepth)
        return;
    addTriangle(centre, scale, angle + 60, level);
    for (double direction : starDirections) {
        const double childAngle = angle + direction;
        const QPointF childCentre = centre + scale * turned({0, pointDistance}, childAngle);
        addStar(childCentre, scale / 3, childAngle, level + 1);
    }
}
