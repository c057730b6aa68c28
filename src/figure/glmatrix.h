// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// glmatrix.h: the modelview matrix as OpenGL keeps it while the view draws:
// single-precision, column-major, each call's product rounded as Mesa
// rounds it, so that a picture drawn on the CPU puts every vertex where the
// driver puts it.
#pragma once

#include <array>

class GlMatrix
{
public:
    // Where a vertex of the view's lands before the viewport: its clip
    // coordinates x and y (w stays 1: the figure is flat).
    struct Position
    {
        float x = 0;
        float y = 0;
    };

    // The identity, as each frame starts.
    GlMatrix() = default;

    // glRotated(degrees, 0, 0, -1): a clockwise turn on screen.
    GlMatrix turnedClockwise(double degrees) const;
    // glTranslated(x, y, 0).
    GlMatrix translated(double x, double y) const;
    // glScaled(s, s, s).
    GlMatrix scaled(double s) const;

    // The vertex (x, y, 0, 1) of glVertex2f, through this matrix as the
    // driver's vertex shader takes it: one product, then fused
    // multiply-adds, column by column.
    Position map(float x, float y) const;

    const std::array<float, 16>& values() const { return m; }

private:
    std::array<float, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
