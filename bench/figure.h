// figure.h: the drawing parameters the reference views share with the
// program's view, and the size of the figure they describe.
#pragma once

#include <QColor>

#include <array>

struct Figure
{
    int depth = 1;
    bool fill = false;
    bool shaded = false;
    QColor color = QColor(255, 255, 255);
};

// Triangles in one frame at the given depth: 1 + (6^(depth-1) - 1) / 5.
long trianglesAt(int depth);

// Geometry of the figure as the program draws it.
namespace star {
// Height of the unit triangle, sqrt(3)/2.
constexpr double height = 0.8660254037844386;
// From the centre of a hexagram of side 1 to the centroid of each point.
constexpr double childOffset = 4 * height / 9;
constexpr double childScale = 1.0 / 3.0;
// The six children in drawing order, clockwise angles in degrees.
constexpr std::array<double, 6> childAngles = {0, 60, -60, 180, 120, -120};
// The unit triangle: apex, lower left, lower right.
constexpr std::array<std::array<float, 2>, 3> triangle
    = {{{0.0f, 0.57735026f}, {-0.5f, -0.28867513f}, {0.5f, -0.28867513f}}};
} // namespace star
