// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// programicon.h: the program's icon: the figure at depth 3, filled, fitted
// to a square canvas.
#pragma once

#include "vectorfigure.h"

#include <QImage>
#include <QRectF>

// What hexagram-make-icon writes as the installed SVG, and what the window
// shows as its icon, drawn from the same triangles.
class ProgramIcon
{
public:
    // The icon's canvas, in SVG units.
    static constexpr int canvas = 128;

    // The figure the icon shows, on a picture of its own.
    static VectorFigure figure();
    // The square of the figure's picture the canvas shows: the figure's
    // corners with a margin around them.
    static QRectF box(const VectorFigure& figure);
    // The icon as `side` x `side` pixels, smooth, transparent around the
    // figure.
    static QImage picture(int side);
};
