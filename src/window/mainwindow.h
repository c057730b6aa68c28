// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// mainwindow.h: the program's one window.
#pragma once

#include <QSize>
#include <QWidget>

class wGL;

// The fixed 1000 x 800 top-level window: the fractal view in the left
// 800 x 800 square, the control panel beside it, driving the view. It has no
// parent; whoever makes it owns it.
//
// No Q_OBJECT: it adds no signal, slot or property, and to Qt and to screen
// readers it stays the plain QWidget the window has always been.
class MainWindow : public QWidget
{
public:
    MainWindow();

    // Its fixed size, in Qt's scaled pixels, whatever the scale.
    static constexpr QSize fixedSize {1000, 800};

    // The view, which is a native window of its own inside the container
    // widget named "view", so no child object of the window: findChild()
    // cannot reach it.
    wGL* view() const { return wgl; }

private:
    wGL* wgl = nullptr;
};
