// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// svgwriter.h: writes the figure as an SVG document.
#pragma once

#include <QByteArray>

class VectorFigure;

// A square SVG of the figure's size in pixels: a black rectangle under one
// path per layer, filled or outlined.
QByteArray svgDocument(const VectorFigure& figure);
