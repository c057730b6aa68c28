// mainwindow.h: builds the program's one window.
#pragma once

class QWidget;

// Builds the fixed 1000 x 800 top-level window: the fractal view in the left
// 800 x 800 square, the control panel beside it, driving the view. The window
// has no parent; the caller owns it.
QWidget* createMainWindow();
