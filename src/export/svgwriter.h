// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// svgwriter.h: writes the figure as an SVG document.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class VectorFigure;

// How much of the picture an SVG shows, and how: by default all of it, on
// its background, at its own size.
struct SvgFrame
{
    // The part of the picture's pixel square shown; all of it where null.
    QRectF viewBox;
    // The document's width and height in CSS pixels, as an icon's canvas
    // is given; where 0, the picture's size printed at its dots per inch.
    int side = 0;
    // The background under the figure (none where it is transparent);
    // without it, the figure alone.
    bool background = true;
    // The picture's record in words, as its <desc>; none where empty.
    QString description;
};

// An SVG of the figure: its title and record, a rectangle of the background
// under one path per layer, filled or outlined.
QByteArray svgDocument(const VectorFigure& figure, const SvgFrame& frame = {});
