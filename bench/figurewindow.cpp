// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurewindow.cpp: a native GL window drawing the figure with the
// program's GL calls, for the probes that draw it outside the program.
#include "figurewindow.h"

FigureWindow::FigureWindow()
{
    setSurfaceType(QWindow::OpenGLSurface);
}

void FigureWindow::takeSliderKey(int key)
{
    const int depth = key == Qt::Key_End ? 7 : key == Qt::Key_Home ? 1 : 0;
    if (depth != 0 && depth != figure.depth)
        setMaxDepth(static_cast<unsigned char>(depth));
}

void FigureWindow::setMaxDepth(unsigned char depth)
{
    figure.depth = depth;
    draw();
}

void FigureWindow::setFill(bool fill)
{
    figure.fill = fill;
    draw();
}

void FigureWindow::setColoredDepth(bool shaded)
{
    figure.shaded = shaded;
    draw();
}
