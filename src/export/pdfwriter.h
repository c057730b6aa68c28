// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pdfwriter.h: writes the figure as a one-page PDF.
#pragma once

#include <QByteArray>

class VectorFigure;

// One square page, a point for each of the figure's pixels, that the figure
// fills: a black square under one path per layer, filled or outlined. Empty
// if the PDF could not be drawn.
QByteArray pdfDocument(const VectorFigure& figure);
