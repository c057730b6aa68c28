// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// glmatrix.cpp: the modelview matrix as OpenGL keeps it, in single
// precision. Built with floating-point contraction off: each product and sum
// is rounded where Mesa's C code rounds it, and only the shader's own fused
// multiply-adds are fused.
#include "glmatrix.h"

#include <cmath>

namespace {

using Values = std::array<float, 16>;

float at(const Values& m, int row, int column)
{
    return m[static_cast<size_t>(column) * 4 + static_cast<size_t>(row)];
}

// Mesa's 4 × 4 product, each element summed left to right in float.
Values product(const Values& a, const Values& b)
{
    Values p {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = at(a, row, 0) * at(b, 0, column);
            sum += at(a, row, 1) * at(b, 1, column);
            sum += at(a, row, 2) * at(b, 2, column);
            sum += at(a, row, 3) * at(b, 3, column);
            p[static_cast<size_t>(column) * 4 + static_cast<size_t>(row)] = sum;
        }
    return p;
}

} // namespace

// The angle is taken as a float, as glRotated hands it on; sine and cosine
// of its radians in single precision.
GlMatrix GlMatrix::turnedClockwise(double degrees) const
{
    const auto angle = static_cast<float>(degrees);
    const auto radians = static_cast<float>(angle * M_PI / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // About (0, 0, -1): the sine's signs of a turn about -z.
    Values turn = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GlMatrix turned;
    turned.m = product(m, turn);
    return turned;
}

GlMatrix GlMatrix::translated(double x, double y) const
{
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    constexpr float fz = 0;
    GlMatrix moved = *this;
    for (size_t row = 0; row < 4; ++row)
        moved.m[12 + row] = m[row] * fx + m[4 + row] * fy + m[8 + row] * fz + m[12 + row];
    return moved;
}

GlMatrix GlMatrix::scaled(double s) const
{
    const auto fs = static_cast<float>(s);
    GlMatrix scaled = *this;
    for (size_t i = 0; i < 12; ++i)
        scaled.m[i] *= fs;
    return scaled;
}

GlMatrix::Position GlMatrix::map(float x, float y) const
{
    const auto column = [&](size_t row) {
        float sum = x * m[row];
        sum = std::fma(y, m[4 + row], sum);
        sum = std::fma(0.0f, m[8 + row], sum);
        return std::fma(1.0f, m[12 + row], sum);
    };
    return {column(0), column(1)};
}
