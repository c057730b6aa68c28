// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figureparameters.h: what the figure is drawn with, in one value that the
// program's parts pass around.
#pragma once

#include <QColor>

struct FigureParameters
{
    // The depths the program draws: the panel's slider and hexagram-render's
    // --depth take these and no others.
    static constexpr int minDepth = 1, maxDepth = 7;

    int depth = minDepth;
    bool fill = false;
    bool shaded = false;
    QColor base = Qt::white;

    bool operator==(const FigureParameters& other) const
    {
        return depth == other.depth && fill == other.fill && shaded == other.shaded && base == other.base;
    }
    bool operator!=(const FigureParameters& other) const { return !(*this == other); }
};
