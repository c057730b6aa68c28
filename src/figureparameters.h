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
};
