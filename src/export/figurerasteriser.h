// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurerasteriser.h: the figure's pixels as OpenGL draws them, worked out
// on the CPU a band of rows at a time, for a PNG with no GL driver at all.
#pragma once

#include "figureparameters.h"
#include "pictureoptions.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

// Follows the rules of Mesa's software rasteriser, llvmpipe, drawing the
// view's calls into a framebuffer object: vertices through the modelview
// matrix as GL keeps it, the viewport of the picture's square, positions
// snapped to 1/256 pixel, pixel centres at half-integers, triangles filled
// by the top-left rule of its rows (bottom-left in the picture), outlines
// as its one-pixel lines, each colour turned into bytes as it turns them.
// The same options give the same bytes on any machine, whichever band a
// thread draws.
class FigureRasteriser
{
public:
    // Bands of `rows` rows (at least 1), the last one fewer.
    FigureRasteriser(const FigureParameters& figure, const PictureOptions& options, int rows);

    int bands() const { return static_cast<int>(bandShapes.size()); }
    // RGBA where the background is transparent, else RGB.
    int pixelBytes() const { return alpha ? 4 : 3; }
    // The rows of band `band`, top down, packed; empty where they cannot be
    // allocated. Safe to call from several threads at once.
    QByteArray band(int band) const;

    // The byte the driver stores for a colour channel of `value`, 0 to 1.
    static std::uint8_t channelByte(float value);

private:
    // An edge of a shape, in fixed point: a pixel centre (x, y), in 1/256
    // pixel, is inside where c - dcdx·x + dcdy·y > 0.
    struct Edge
    {
        std::int64_t dcdx = 0;
        std::int64_t dcdy = 0;
        std::int64_t c = 0;
    };
    // A triangle, or a line's quadrilateral, in OpenGL's rows (row 0 at the
    // bottom), with the pixels its bounding box allows, inclusive.
    struct Shape
    {
        std::array<Edge, 4> edges;
        int edgeCount = 3;
        int left = 0, right = -1, bottom = 0, top = -1;
        std::array<std::uint8_t, 4> colour {};
    };
    struct Vertex
    {
        float x = 0;
        float y = 0;
    };

    void addTriangle(const std::array<Vertex, 3>& corners, const std::array<std::uint8_t, 4>& colour);
    void addLine(Vertex from, Vertex to, const std::array<std::uint8_t, 4>& colour);
    void addShape(Shape shape, const std::array<int, 4>& x, const std::array<int, 4>& y);
    void fillRow(const Shape& shape, int row, char* pixels) const;

    int width = 0;
    int height = 0;
    int bandRows = 1;
    bool alpha = false;
    std::array<std::uint8_t, 4> background {};
    std::vector<Shape> shapes;
    // For each band, top down, the shapes that reach into it, in drawing
    // order.
    std::vector<std::vector<int>> bandShapes;
};
