// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figuregeometry.h: how the figure is built, written once for every part
// that draws it: the unit triangle, where a star's six smaller stars go, and
// how a level is shaded.
#pragma once

#include <array>

namespace FigureGeometry {

struct Point
{
    double x = 0;
    double y = 0;
};

// Height of the unit triangle, sqrt(3)/2.
inline constexpr double triangleHeight = 0.8660254037844386;

// Side 1, apex up, centroid at the origin; y points up.
inline constexpr std::array<Point, 3> unitTriangle = {{
    {0, 2 * triangleHeight / 3},
    {-0.5, -triangleHeight / 3},
    {0.5, -triangleHeight / 3},
}};

// A star is the triangle it sits on and this turn of it, clockwise in
// degrees, which completes the hexagram.
inline constexpr double starTurn = 60;

// From the centre of a hexagram of side 1 to the centroid of each point,
// where a star one third the size goes.
inline constexpr double childOffset = 4 * triangleHeight / 9;
inline constexpr double childScale = 1.0 / 3.0;

// The six smaller stars in drawing order, clockwise angles in degrees: up,
// upper right, upper left, down, lower right, lower left.
inline constexpr std::array<double, 6> childAngles = {0, 60, -60, 180, 120, -120};

// Shaded, the triangles of level L of a figure of depth D have L/D of each
// component of the base colour, here as a fraction of full intensity. Divide
// by 255 first, then scale by level, then by depth: the order fixes the
// rounding of each shade. The first triangle keeps the base colour.
constexpr double shadedChannel(int component, unsigned int level, unsigned int depth)
{
    return (level * (component / 255.0)) / depth;
}

} // namespace FigureGeometry
