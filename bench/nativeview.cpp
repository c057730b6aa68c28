// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// nativeview.cpp: the direct floor.
#include "nativeview.h"

#include <GL/gl.h>

// Paints a figure into its own window and context at once, and keeps the last one so that an
// expose can draw it again.
NativeView::NativeView()
{
    setSurfaceType(QWindow::OpenGLSurface);
    setMinimumSize(QSize(800, 800));
    setMaximumSize(QSize(800, 800));
    resize(800, 800);
    context.setFormat(requestedFormat());
    context.create();
}

void NativeView::draw(const Figure& figure)
{
    // Stored before the check, so a figure given while the window is unexposed appears with the
    // next expose.
    this->figure = figure;
    if (!isExposed() || !context.makeCurrent(this))
        return;
    const qreal ratio = devicePixelRatio();
    glViewport(0, 0, qRound(width() * ratio), qRound(height() * ratio));
    paintFigure(figure);
    context.swapBuffers(this);
    emit frameSwapped();
}

void NativeView::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        draw(figure);
}
