// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figureparameters.h: what the figure is drawn with, in one value that the
// program's parts pass around.
#pragma once

#include <QColor>

struct FigureParameters
{
    int depth = 1;
    bool fill = false;
    bool shaded = false;
    QColor base = Qt::white;

    bool operator==(const FigureParameters& other) const
    {
        return depth == other.depth && fill == other.fill && shaded == other.shaded && base == other.base;
    }
    bool operator!=(const FigureParameters& other) const { return !(*this == other); }
};
