// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// smoothpainter.cpp: the vector figure painted with antialiasing, band by
// band.
#include "smoothpainter.h"

#include "vectorfigure.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Past a triangle's corners, its antialiased edge and half an outline reach
// less than this.
constexpr double reach = 2.0;

double degreesOf(QPointF v)
{
    // Qt's arcs count angles counter-clockwise on screen, where y is down.
    return std::atan2(-v.y(), v.x()) * 180 / M_PI;
}

// The shape a line of `width` with round joins covers along the edges of a
// triangle: the triangle grown by half a line with rounded corners, less
// the triangle shrunk by half a line, where that is left. Built exactly, so
// that no part of it lies over another: a stroker's pieces overlap at the
// joins, and antialiasing then counts the pixels there twice.
void addOutline(QPainterPath& path, const std::array<QPointF, 3>& corners, double width)
{
    const double half = width / 2;
    const QPointF centre = (corners[0] + corners[1] + corners[2]) / 3;
    std::array<QPointF, 3> normals; // outward, of the edge from corner i to i + 1
    for (size_t i = 0; i < 3; ++i) {
        const QPointF edge = corners[(i + 1) % 3] - corners[i];
        QPointF normal(edge.y(), -edge.x());
        normal /= std::hypot(normal.x(), normal.y());
        if (QPointF::dotProduct(normal, corners[i] - centre) < 0)
            normal = -normal;
        normals[i] = normal;
    }
    path.moveTo(corners[0] + half * normals[0]);
    for (size_t i = 0; i < 3; ++i) {
        const QPointF& corner = corners[(i + 1) % 3];
        path.lineTo(corner + half * normals[i]);
        const double from = degreesOf(normals[i]);
        double sweep = degreesOf(normals[(i + 1) % 3]) - from;
        sweep = std::remainder(sweep, 360.0);
        path.arcTo(QRectF(corner - QPointF(half, half), QSizeF(width, width)), from, sweep);
    }
    path.closeSubpath();
    // The triangles are equilateral: the hole is the triangle scaled about
    // its centre to an inradius half a line smaller, the other way round.
    const double inradius
        = std::hypot(corners[1].x() - corners[0].x(), corners[1].y() - corners[0].y()) / (2 * std::sqrt(3.0));
    if (inradius <= half)
        return;
    const double scale = (inradius - half) / inradius;
    path.moveTo(centre + (corners[0] - centre) * scale);
    path.lineTo(centre + (corners[2] - centre) * scale);
    path.lineTo(centre + (corners[1] - centre) * scale);
    path.closeSubpath();
}

} // namespace

SmoothPainter::SmoothPainter(const VectorFigure& figure)
    : figure(figure)
{
    const int count = (figure.height() + bandRows - 1) / bandRows;
    bandLayers.resize(static_cast<size_t>(count));
    for (size_t l = 0; l < figure.levels().size(); ++l) {
        const VectorLayer& layer = figure.levels()[l];
        for (auto& band : bandLayers)
            band.push_back({layer.colour, {}});
        for (size_t t = 0; t < layer.triangles.size(); ++t) {
            const auto& corners = layer.triangles[t];
            double low = corners[0].y(), high = low;
            for (const QPointF& corner : corners) {
                low = std::min(low, corner.y());
                high = std::max(high, corner.y());
            }
            const int first = std::max(0, static_cast<int>(std::floor((low - reach) / bandRows)));
            const int last = std::min(count - 1, static_cast<int>(std::floor((high + reach) / bandRows)));
            for (int b = first; b <= last; ++b)
                bandLayers[static_cast<size_t>(b)][l].triangles.push_back(static_cast<int>(t));
        }
    }
}

bool SmoothPainter::hasAlpha() const
{
    return PictureOptions::isTransparent(figure.background());
}

QByteArray SmoothPainter::band(int band) const
{
    const int top = band * bandRows;
    const int rows = std::min(bandRows, figure.height() - top);
    const int width = figure.width();
    QImage image(width, rows, hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Qt gives up on an image it cannot allocate with a null one.
    if (image.isNull())
        return {};
    image.fill(hasAlpha() ? QColor(Qt::transparent) : figure.background());
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, -top);
        for (size_t l = 0; l < figure.levels().size(); ++l) {
            const Layer& layer = bandLayers[static_cast<size_t>(band)][l];
            if (layer.triangles.empty())
                continue;
            const auto& triangles = figure.levels()[l].triangles;
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (const int t : layer.triangles) {
                const auto& corners = triangles[static_cast<size_t>(t)];
                if (!figure.filled()) {
                    addOutline(path, corners, VectorFigure::lineWidth);
                    continue;
                }
                path.moveTo(corners[0]);
                path.lineTo(corners[1]);
                path.lineTo(corners[2]);
                path.closeSubpath();
            }
            painter.fillPath(path, layer.colour);
        }
    }
    // Packed here, pixel by pixel. Works around QImage's own conversion
    // (Qt 6.4), which hands a large picture to Qt's thread pool and waits on
    // it: where no thread can start (a tight limit on the address space) it
    // waits for ever. Can go once the oldest Qt we build with converts on the
    // calling thread when the pool cannot start one; tst_Render's
    // withinAMemoryLimit ("smooth PNG, 8192 px, 640 MiB") shows it.
    const bool alpha = hasAlpha();
    const qsizetype rowBytes = qsizetype(width) * pixelBytes();
    QByteArray out(rowBytes * rows, Qt::Uninitialized);
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<uchar*>(out.data() + y * rowBytes);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = alpha ? qUnpremultiply(line[x]) : line[x];
            *to++ = static_cast<uchar>(qRed(pixel));
            *to++ = static_cast<uchar>(qGreen(pixel));
            *to++ = static_cast<uchar>(qBlue(pixel));
            if (alpha)
                *to++ = static_cast<uchar>(qAlpha(pixel));
        }
    }
    return out;
}
