// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// showfigure.h: sets the view to draw a figure, through the slots the
// panel's signals reach.
#pragma once

#include "figureparameters.h"
#include "wgl.h"

inline void showFigure(wGL* view, const FigureParameters& parameters)
{
    view->setMaxDepth(static_cast<unsigned char>(parameters.depth));
    view->setFill(parameters.fill);
    view->setColoredDepth(parameters.shaded);
    view->setBaseColor(parameters.base);
}
