// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figure.h: the program's immediate-mode call stream, written apart from its
// view, for the floors that draw the figure outside the program.
#pragma once

#include "figureparameters.h"

// Triangles in one frame at the given depth: 1 + (6^(depth-1) - 1) / 5.
long trianglesAt(int depth);

// One whole frame into the current context and viewport: the same GL calls,
// in the same order, as the program's view makes, starting with its one
// glClear.
void paintFigure(const FigureParameters& figure);
