// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurewindow.h: a native GL window drawing the figure with the program's
// GL calls (figure.h), taking the view's slots and the slider's keys, for the
// probes that draw it outside the program. Each probe makes its own context,
// sets its own viewport and draws each frame in draw(): what a frame costs
// is written out in each probe.
#pragma once

#include "figureparameters.h"

#include <QWindow>

class FigureWindow : public QWindow
{
    Q_OBJECT

public:
    FigureWindow();

    int depth() const { return figure.depth; }
    // The keys the program's slider takes: End draws depth 7, Home depth 1,
    // at once, as the slider's change draws the program's view.
    void takeSliderKey(int key);

public slots:
    // For the slot driver (bench/slotdriver.cpp).
    void setMaxDepth(unsigned char depth);
    void setFill(bool fill);
    void setColoredDepth(bool shaded);

signals:
    void frameSwapped();

protected:
    // Draws a frame now, if the window can show it.
    virtual void draw() = 0;
    const FigureParameters& parameters() const { return figure; }

private:
    FigureParameters figure;
};
