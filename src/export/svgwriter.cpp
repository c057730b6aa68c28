// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// svgwriter.cpp: a direct SVG writer: its numbers are exact to a thousandth of
// a pixel and as short as that allows, so a figure of 9,332 triangles stays
// well under a megabyte.
#include "svgwriter.h"

#include "picturerecord.h"
#include "vectorfigure.h"

#include <cmath>
#include <cstdlib>

namespace {

// Rounded to a thousandth, without trailing zeros: 400, 169.06, -0.5.
void appendNumber(QByteArray& out, double value)
{
    const long long thousandths = std::llround(value * 1000);
    if (thousandths < 0)
        out += '-';
    const long long magnitude = std::llabs(thousandths);
    out += QByteArray::number(magnitude / 1000);
    long long fraction = magnitude % 1000;
    if (fraction == 0)
        return;
    int digits = 3;
    for (; fraction % 10 == 0; fraction /= 10)
        --digits;
    out += '.';
    out += QByteArray::number(fraction).rightJustified(digits, '0');
}

// One subpath per triangle: a move to the first corner, the other two as
// implicit line-tos, and a close.
QByteArray pathData(const VectorLayer& layer)
{
    QByteArray d;
    d.reserve(static_cast<qsizetype>(layer.triangles.size()) * 48);
    for (const auto& corners : layer.triangles) {
        d += 'M';
        for (size_t i = 0; i < corners.size(); ++i) {
            if (i > 0)
                d += ' ';
            appendNumber(d, corners.at(i).x());
            d += ' ';
            appendNumber(d, corners.at(i).y());
        }
        d += 'Z';
    }
    return d;
}

// Round joins keep a corner's outline within half a line of the corner, as
// the view's separate lines are; a 60-degree mitre would reach a whole line
// width beyond it.
QByteArray paint(const VectorFigure& figure, const QColor& colour)
{
    const QByteArray name = colour.name(QColor::HexRgb).toLatin1();
    if (figure.filled())
        return R"(fill=")" + name + '"';
    return R"(fill="none" stroke=")" + name + R"(" stroke-width=")"
        + QByteArray::number(VectorFigure::lineWidth) + R"(" stroke-linejoin="round")";
}

QByteArray viewBox(const VectorFigure& figure, const SvgFrame& frame)
{
    if (frame.viewBox.isNull())
        return "0 0 " + QByteArray::number(figure.width()) + ' ' + QByteArray::number(figure.height());
    QByteArray box;
    const QRectF& r = frame.viewBox;
    for (double value : {r.x(), r.y(), r.width(), r.height()}) {
        if (!box.isEmpty())
            box += ' ';
        appendNumber(box, value);
    }
    return box;
}

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The size the picture prints at, in points, which every SVG reader takes:
// at 96 dots per inch, as a CSS pixel is, 800 pixels are 600 points.
QByteArray printedLength(const VectorFigure& figure, int pixels)
{
    QByteArray length;
    appendNumber(length, figure.pictureOptions().points(pixels));
    return length + "pt";
}

// The record, then the background: a rectangle of the picture's size under
// the paths, unless it is transparent.
QByteArray header(const VectorFigure& figure, const SvgFrame& frame)
{
    const QByteArray side = QByteArray::number(frame.side);
    const QByteArray width = frame.side > 0 ? side : printedLength(figure, figure.width());
    const QByteArray height = frame.side > 0 ? side : printedLength(figure, figure.height());
    QByteArray svg = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")"
        + width + R"(" height=")" + height + R"(" viewBox=")" + viewBox(figure, frame) + R"(">
<title>)"
        + escaped(PictureRecord::title(figure.figureParameters())) + "</title>\n";
    if (!frame.description.isEmpty())
        svg += "<desc>" + escaped(frame.description) + "</desc>\n";
    if (frame.background && !PictureOptions::isTransparent(figure.background()))
        svg += R"(<rect width=")" + QByteArray::number(figure.width()) + R"(" height=")"
            + QByteArray::number(figure.height()) + R"(" fill=")"
            + figure.background().name(QColor::HexRgb).toLatin1() + "\"/>\n";
    return svg;
}

} // namespace

QByteArray svgDocument(const VectorFigure& figure, const SvgFrame& frame)
{
    QByteArray svg = header(figure, frame);
    for (const VectorLayer& layer : figure.layers())
        if (!layer.triangles.empty())
            svg += "<path " + paint(figure, layer.colour) + R"( d=")" + pathData(layer) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}
