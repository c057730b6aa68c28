// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figure.h: the drawing parameters, and the program's immediate-mode call
// stream written apart from its view, for the floors that draw the figure
// outside the program.
#pragma once

#include <QColor>

struct Figure
{
    int depth = 1;
    bool fill = false;
    bool shaded = false;
    QColor color = QColor(255, 255, 255);
};

// Triangles in one frame at the given depth: 1 + (6^(depth-1) - 1) / 5.
long trianglesAt(int depth);

// One whole frame into the current context and viewport: the same GL calls,
// in the same order, as the program's view makes, starting with its one
// glClear.
void paintFigure(const Figure& figure);
