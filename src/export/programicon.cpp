// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// programicon.cpp: the program's icon: the figure at depth 3, filled, fitted
// to a square canvas.
#include "programicon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int iconDepth = 3;
// A strong blue that holds on light and dark panels.
constexpr const char* iconColour = "#1c71d8";
// The canvas units left free around the figure.
constexpr double margin = 2;
// Fine enough that the figure's corners land within a thousandth of a
// canvas unit of where they belong.
constexpr int pictureSide = 1024;

} // namespace

VectorFigure ProgramIcon::figure()
{
    FigureParameters parameters;
    parameters.depth = iconDepth;
    parameters.fill = true;
    parameters.base = QColor(QLatin1String(iconColour));
    return VectorFigure(parameters, pictureSide);
}

QRectF ProgramIcon::box(const VectorFigure& figure)
{
    QPointF low(figure.size(), figure.size()), high(0, 0);
    for (const VectorLayer& layer : figure.layers())
        for (const auto& corners : layer.triangles)
            for (const QPointF& corner : corners) {
                low = QPointF(std::min(low.x(), corner.x()), std::min(low.y(), corner.y()));
                high = QPointF(std::max(high.x(), corner.x()), std::max(high.y(), corner.y()));
            }
    const QRectF bounds(low, high);
    const double side = std::max(bounds.width(), bounds.height()) * canvas / (canvas - 2 * margin);
    QRectF square(0, 0, side, side);
    square.moveCenter(bounds.center());
    return square;
}

// Each layer as one filled path, as the SVG has it, so that triangles that
// touch leave no seam between them.
QImage ProgramIcon::picture(int side)
{
    const VectorFigure icon = figure();
    const QRectF shown = box(icon);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / shown.width(), side / shown.height());
    painter.translate(-shown.topLeft());
    painter.setPen(Qt::NoPen);
    for (const VectorLayer& layer : icon.layers()) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const auto& corners : layer.triangles) {
            path.moveTo(corners[0]);
            path.lineTo(corners[1]);
            path.lineTo(corners[2]);
            path.closeSubpath();
        }
        painter.fillPath(path, layer.colour);
    }
    return image;
}
