// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// nativeview.h: floor (d), the figure's GL calls straight into a bare native
// window.
#pragma once

#include "figure.h"

#include <QOpenGLContext>
#include <QWindow>

// A QWindow of its own with its own context, nothing else in it: made
// current, painted and swapped synchronously. The least any program drawing
// this way can cost; the program's view works the same way inside its
// window's container.
class NativeView : public QWindow
{
    Q_OBJECT

public:
    NativeView();

    // False where no context could be made.
    bool hasContext() const { return context.isValid(); }
    // Draws the figure and swaps before returning.
    void draw(const Figure& figure);

signals:
    void frameSwapped();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    QOpenGLContext context;
    Figure figure;
};
