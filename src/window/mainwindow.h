// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// mainwindow.h: builds the program's one window.
#pragma once

#include <QSize>

class QWidget;
class wGL;

// Builds the fixed 1000 x 800 top-level window: the fractal view in the left
// 800 x 800 square, the control panel beside it, driving the view. The window
// has no parent; the caller owns it.
QWidget* createMainWindow();

// The window's fixed size, in Qt's scaled pixels, whatever the scale.
inline constexpr QSize mainWindowSize(1000, 800);

// The view of a window createMainWindow() built. The view is a native window
// of its own inside a container widget named "view", so it is no child
// object of the window and findChild() cannot reach it.
wGL* findView(const QWidget& window);
