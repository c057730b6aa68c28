// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pdfwriter.cpp: the figure drawn with QPainter on a QPdfWriter, which keeps
// solid fills and strokes as PDF paths.
#include "pdfwriter.h"

#include "vectorfigure.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <memory>
#include <new>

namespace {

// At 72 dots per inch one unit of the painter is one point.
constexpr int pointsPerInch = 72;

QPainterPath outline(const VectorLayer& layer)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& corners : layer.triangles) {
        path.moveTo(corners[0]);
        path.lineTo(corners[1]);
        path.lineTo(corners[2]);
        path.closeSubpath();
    }
    return path;
}

// Round joins, as in the SVG: an outline reaches no further than half a line
// beyond the figure's corners.
QPen pen(const QColor& colour)
{
    QPen pen(colour, VectorFigure::lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setCosmetic(false);
    return pen;
}

// The writer makes the document in end(), all of it in memory: where that
// runs out, end() throws std::bad_alloc and leaves the painter active. Its
// destructor would end it again, and throw again, out of a destructor: the
// painter is left undestroyed, and the exception goes on to the caller.
bool paint(QPdfWriter& writer, const VectorFigure& figure)
{
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&writer))
        return false;
    const double size = figure.size();
    painter->fillRect(QRectF(0, 0, size, size), Qt::black);
    for (const VectorLayer& layer : figure.layers()) {
        if (layer.triangles.empty())
            continue;
        if (figure.filled())
            painter->fillPath(outline(layer), layer.colour);
        else
            painter->strokePath(outline(layer), pen(layer.colour));
    }
    try {
        return painter->end();
    } catch (const std::bad_alloc&) {
        static_cast<void>(painter.release());
        throw;
    }
}

} // namespace

QByteArray pdfDocument(const VectorFigure& figure)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("hexagram-render"));
        writer.setTitle(QStringLiteral("Hexagram fractal, depth %1").arg(figure.depth()));
        writer.setResolution(pointsPerInch);
        const QSizeF page(figure.size(), figure.size());
        if (!writer.setPageLayout(
                QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF())))
            return {};
        if (!paint(writer, figure))
            return {};
    }
    return buffer.data();
}
