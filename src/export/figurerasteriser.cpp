// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurerasteriser.cpp: the figure's pixels as llvmpipe draws them. Built
// with floating-point contraction off: every float sum and product below is
// rounded where the driver's C code rounds it, and only the fused
// multiply-adds its compiled shaders make are written as such.
#include "figurerasteriser.h"

#include "figuregeometry.h"
#include "figurewalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

using namespace FigureGeometry;

// The driver's sub-pixel precision: 8 bits.
constexpr int fixedOrder = 8;
constexpr int fixedOne = 1 << fixedOrder;

// A window coordinate in 1/256 pixel, the pixel centre at 0. A triangle's
// corners are rounded to the nearest, ties to even, by the vector
// instruction the driver's setup uses there.
int snapped(float coordinate)
{
    return static_cast<int>(std::nearbyint((coordinate - 0.5f) * static_cast<float>(fixedOne)));
}

// A line's ends are rounded in plain C: ties away from zero.
int lineSnapped(float coordinate)
{
    const float scaled = (coordinate - 0.5f) * static_cast<float>(fixedOne);
    return static_cast<int>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

std::int64_t floorDivided(std::int64_t a, std::int64_t b)
{
    const std::int64_t quotient = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? quotient - 1 : quotient;
}

int floorShifted(int value)
{
    return static_cast<int>(floorDivided(value, fixedOne));
}

float fraction(float value)
{
    return value - std::floor(value);
}

float signOf(float value)
{
    return value >= 0 ? 1.0f : -1.0f;
}

// Whether a line crosses a pixel's edge at `at` (0 to 1 along it) inside
// the pixel: the driver takes 0 itself only for the last pixel of a line
// that runs more up or down than across.
bool within(float at, bool fromZero)
{
    return at < 1.0f && (fromZero ? at >= 0.0f : at > 0.0f);
}

std::array<std::uint8_t, 4> colourOf(float red, float green, float blue)
{
    return {FigureRasteriser::channelByte(red), FigureRasteriser::channelByte(green),
        FigureRasteriser::channelByte(blue), 255};
}

float channel(int component)
{
    return static_cast<float>(component / 255.0);
}

} // namespace

// Scaled by 255/256 and added to 2^15, the value's byte is left in the low
// bits of the sum's mantissa, rounded to the nearest, ties to even.
std::uint8_t FigureRasteriser::channelByte(float value)
{
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    const float sum = value * (255.0f / 256.0f) + 32768.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &sum, sizeof bits);
    return static_cast<std::uint8_t>(bits & 0xff);
}

FigureRasteriser::FigureRasteriser(const FigureParameters& figure, const PictureOptions& options, int rows)
    : width(options.width)
    , height(options.height)
    , bandRows(std::max(rows, 1))
    , alpha(options.transparent())
{
    const QColor& back = options.background;
    background = {channelByte(channel(back.red())), channelByte(channel(back.green())),
        channelByte(channel(back.blue())), channelByte(channel(back.alpha()))};

    // The viewport of the square, in GL's rows, which count from the bottom.
    const int side = options.figureSide();
    const float left = static_cast<float>(options.figureOrigin().x());
    const float bottom = static_cast<float>(height - options.figureOrigin().y() - side);
    const float half = 0.5f * static_cast<float>(side);
    const float centreX = half + left, centreY = half + bottom;

    const FigureWalk walk(figure.depth);
    shapes.reserve(walk.triangles().size() * (figure.fill ? 1 : 3));
    const auto depth = static_cast<unsigned int>(figure.depth);
    for (const FigureTriangle& triangle : walk.triangles()) {
        const QColor& base = figure.base;
        const auto shade = [&](int component) {
            if (!figure.shaded || triangle.level == 0)
                return channel(component);
            return static_cast<float>(
                shadedChannel(component, static_cast<unsigned int>(triangle.level), depth));
        };
        const auto colour = colourOf(shade(base.red()), shade(base.green()), shade(base.blue()));
        // The viewport's scale and offset in one fused multiply-add, as
        // llvmpipe's compiled vertex code does on a CPU that has them (every
        // x86-64 of the last decade); on one without, the driver rounds twice
        // and its pixels may differ at a few edges from these.
        std::array<Vertex, 3> corners;
        for (size_t i = 0; i < corners.size(); ++i) {
            const auto position = triangle.glFrame.map(
                static_cast<float>(unitTriangle.at(i).x), static_cast<float>(unitTriangle.at(i).y));
            corners.at(i) = {std::fma(position.x, half, centreX), std::fma(position.y, half, centreY)};
        }
        if (figure.fill) {
            addTriangle(corners, colour);
        } else {
            // The order in which the driver's unfilled stage outlines a
            // triangle.
            addLine(corners[2], corners[0], colour);
            addLine(corners[0], corners[1], colour);
            addLine(corners[1], corners[2], colour);
        }
    }

    bandShapes.resize(static_cast<size_t>((height + bandRows - 1) / bandRows));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = shapes[i];
        // GL's rows bottom..top are the picture's rows height-1-top down.
        const int first = (height - 1 - shape.top) / bandRows;
        const int last = (height - 1 - shape.bottom) / bandRows;
        for (int band = first; band <= last; ++band)
            bandShapes[static_cast<size_t>(band)].push_back(static_cast<int>(i));
    }
}

void FigureRasteriser::addTriangle(
    const std::array<Vertex, 3>& corners, const std::array<std::uint8_t, 4>& colour)
{
    std::array<int, 4> x {}, y {};
    for (size_t i = 0; i < 3; ++i) {
        x.at(i) = snapped(corners.at(i).x);
        y.at(i) = snapped(corners.at(i).y);
    }
    const std::int64_t area
        = std::int64_t(x[0] - x[1]) * (y[2] - y[0]) - std::int64_t(x[2] - x[0]) * (y[0] - y[1]);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(x[0], x[1]);
        std::swap(y[0], y[1]);
    }
    Shape shape;
    shape.edgeCount = 3;
    shape.colour = colour;
    addShape(shape, x, y);
}

// A one-pixel line is drawn as a parallelogram one pixel across, its ends
// moved by the diamond-exit rule: a pixel is lit where the line leaves the
// diamond about its centre, the last one only where the line goes on past
// it.
void FigureRasteriser::addLine(Vertex from, Vertex to, const std::array<std::uint8_t, 4>& colour)
{
    constexpr int fixedWidth = fixedOne;
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    if (dx * dx + dy * dy == 0)
        return;

    const float x1diff = from.x - std::floor(from.x) - 0.5f;
    const float y1diff = from.y - std::floor(from.y) - 0.5f;
    float x2diff = to.x - std::floor(to.x) - 0.5f;
    float y2diff = to.y - std::floor(to.y) - 0.5f;
    float xOffset = 0, yOffset = 0, xOffsetEnd = 0, yOffsetEnd = 0;
    std::array<int, 4> x {}, y {};

    if (std::fabs(dx) >= std::fabs(dy)) {
        const float dydx = dy / dx;
        if (y2diff == -0.5f && dy < 0)
            y2diff = 0.5f;
        // The first pixel is lit where the line starts inside its diamond
        // or leaves it; the last where the line leaves its diamond without
        // ending inside.
        const bool drawStart = std::fabs(x1diff) + std::fabs(y1diff) < 0.5f
            || (signOf(x1diff) != signOf(-dx)
                && (signOf(-y1diff) != signOf(dy) || within(fraction(from.y) + x1diff * dydx, false)));
        const bool drawEnd = std::fabs(x2diff) + std::fabs(y2diff) >= 0.5f && signOf(x2diff) == signOf(-dx)
            && (signOf(-y2diff) == signOf(dy) || within(fraction(to.y) + x2diff * dydx, false));
        const bool drawsStart = signOf(-x1diff) != signOf(dx);
        const bool drawsEnd = signOf(x2diff) == signOf(-dx) || x2diff == 0;
        if (dx < 0) {
            std::swap(from, to);
            if (drawsStart != drawStart) {
                xOffsetEnd = -x1diff - 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
            if (drawsEnd != drawEnd) {
                xOffset = -x2diff - 0.5f;
                yOffset = xOffset * dydx;
            }
        } else {
            if (drawsStart != drawStart) {
                xOffset = -x1diff + 0.5f;
                yOffset = xOffset * dydx;
            }
            if (drawsEnd != drawEnd) {
                xOffsetEnd = -x2diff + 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
        }
        x[0] = lineSnapped(from.x + xOffset);
        x[1] = lineSnapped(to.x + xOffsetEnd);
        x[2] = lineSnapped(to.x + xOffsetEnd);
        x[3] = lineSnapped(from.x + xOffset);
        y[0] = lineSnapped(from.y + yOffset) - fixedWidth / 2;
        y[1] = lineSnapped(to.y + yOffsetEnd) - fixedWidth / 2;
        y[2] = lineSnapped(to.y + yOffsetEnd) + fixedWidth / 2;
        y[3] = lineSnapped(from.y + yOffset) + fixedWidth / 2;
    } else {
        const float dxdy = dx / dy;
        if (x2diff == -0.5f && dx < 0)
            x2diff = 0.5f;
        const bool drawStart = std::fabs(x1diff) + std::fabs(y1diff) < 0.5f
            || (signOf(-y1diff) != signOf(dy)
                && (signOf(x1diff) != signOf(-dx) || within(fraction(from.x) + y1diff * dxdy, false)));
        const bool drawEnd = std::fabs(x2diff) + std::fabs(y2diff) >= 0.5f && signOf(-y2diff) == signOf(dy)
            && (signOf(x2diff) == signOf(-dx) || within(fraction(to.x) + y2diff * dxdy, true));
        const bool drawsStart = signOf(y1diff) == signOf(dy);
        const bool drawsEnd = signOf(-y2diff) == signOf(dy) || y2diff == 0;
        if (dy > 0) {
            std::swap(from, to);
            if (drawsStart != drawStart) {
                yOffsetEnd = -y1diff + 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
            if (drawsEnd != drawEnd) {
                yOffset = -y2diff + 0.5f;
                xOffset = yOffset * dxdy;
            }
        } else {
            if (drawsStart != drawStart) {
                yOffset = -y1diff - 0.5f;
                xOffset = yOffset * dxdy;
            }
            if (drawsEnd != drawEnd) {
                yOffsetEnd = -y2diff - 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
        }
        x[0] = lineSnapped(from.x + xOffset) - fixedWidth / 2;
        x[1] = lineSnapped(to.x + xOffsetEnd) - fixedWidth / 2;
        x[2] = lineSnapped(to.x + xOffsetEnd) + fixedWidth / 2;
        x[3] = lineSnapped(from.x + xOffset) + fixedWidth / 2;
        y[0] = lineSnapped(from.y + yOffset);
        y[1] = lineSnapped(to.y + yOffsetEnd);
        y[2] = lineSnapped(to.y + yOffsetEnd);
        y[3] = lineSnapped(from.y + yOffset);
    }
    Shape shape;
    shape.edgeCount = 4;
    shape.colour = colour;
    addShape(shape, x, y);
}

// The edges of the corners `x`, `y` (1/256 pixel, counter-clockwise in the
// rows' order), with the pixels on an edge given to the shape on its left
// or below it, and the bounding box that holds the rest.
void FigureRasteriser::addShape(Shape shape, const std::array<int, 4>& x, const std::array<int, 4>& y)
{
    const int n = shape.edgeCount;
    int minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i), next = static_cast<size_t>((i + 1) % n);
        Edge& edge = shape.edges.at(k);
        edge.dcdx = y.at(k) - y.at(next);
        edge.dcdy = x.at(k) - x.at(next);
        edge.c = edge.dcdx * x.at(k) - edge.dcdy * y.at(k);
        if (edge.dcdx < 0 || (edge.dcdx == 0 && edge.dcdy > 0))
            ++edge.c;
        minX = std::min(minX, x.at(k));
        maxX = std::max(maxX, x.at(k));
        minY = std::min(minY, y.at(k));
        maxY = std::max(maxY, y.at(k));
    }
    if (n == 3) {
        shape.left = floorShifted(minX + fixedOne - 1);
        shape.right = floorShifted(maxX - 1);
        shape.bottom = floorShifted(minY + fixedOne - 1);
        shape.top = floorShifted(maxY - 1);
    } else {
        shape.left = floorShifted(minX + fixedOne - 1);
        shape.right = floorShifted(maxX + fixedOne - 1) - 1;
        shape.bottom = floorShifted(minY + fixedOne - 1);
        shape.top = floorShifted(maxY + fixedOne - 1) - 1;
    }
    shape.left = std::max(shape.left, 0);
    shape.bottom = std::max(shape.bottom, 0);
    shape.right = std::min(shape.right, width - 1);
    shape.top = std::min(shape.top, height - 1);
    if (shape.left > shape.right || shape.bottom > shape.top)
        return;
    shapes.push_back(shape);
}

// The shape's pixels in GL's row `row`, each edge bounding them on one
// side, solved exactly in integers.
void FigureRasteriser::fillRow(const Shape& shape, int row, char* pixels) const
{
    std::int64_t first = shape.left, last = shape.right;
    const std::int64_t y = std::int64_t(row) * fixedOne;
    for (int i = 0; i < shape.edgeCount && first <= last; ++i) {
        const Edge& edge = shape.edges.at(static_cast<size_t>(i));
        const std::int64_t k = edge.c + edge.dcdy * y;
        const std::int64_t step = edge.dcdx * fixedOne;
        if (step == 0) {
            if (k <= 0)
                return;
        } else if (step > 0) {
            last = std::min(last, floorDivided(k - 1, step));
        } else {
            first = std::max(first, floorDivided(-k, -step) + 1);
        }
    }
    const int bytes = pixelBytes();
    for (std::int64_t column = first; column <= last; ++column)
        std::memcpy(pixels + column * bytes, shape.colour.data(), static_cast<size_t>(bytes));
}

QByteArray FigureRasteriser::band(int band) const
{
    const int top = band * bandRows;
    const int rows = std::min(bandRows, height - top);
    const int bytes = pixelBytes();
    const qsizetype rowBytes = qsizetype(width) * bytes;
    QByteArray pixels;
    try {
        pixels = QByteArray(rowBytes * rows, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {};
    }
    char* data = pixels.data();
    for (qsizetype i = 0; i < qsizetype(width) * rows; ++i)
        std::memcpy(data + i * bytes, background.data(), static_cast<size_t>(bytes));
    for (int index : bandShapes.at(static_cast<size_t>(band))) {
        const Shape& shape = shapes.at(static_cast<size_t>(index));
        const int firstRow = std::max(top, height - 1 - shape.top);
        const int lastRow = std::min(top + rows - 1, height - 1 - shape.bottom);
        for (int row = firstRow; row <= lastRow; ++row)
            fillRow(shape, height - 1 - row, data + (row - top) * rowBytes);
    }
    return pixels;
}
