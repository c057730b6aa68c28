// mainwindow.cpp: builds the program's one window.
#include "mainwindow.h"

#include "wgl.h"
#include "wgui.h"

#include <QWidget>

QWidget* createMainWindow()
{
    auto* wmain = new QWidget;
    wmain->setFixedSize(1000, 800);

    auto* wgl = new wGL(wmain);
    wgl->setFixedSize(800, 800);

    // The panel keeps the size its form chose; anything wider than the
    // 200-pixel strip is cut off at the window's edge.
    auto* wgui = new WGUI(wmain);
    wgui->move(800, 0);

    // Direct connections: each change is drawn before the panel's signal
    // returns, so a slider drag redraws once for every value it reports.
    QObject::connect(wgui, &WGUI::changeDepth, wgl, &wGL::setMaxDepth);
    QObject::connect(wgui, &WGUI::changeFill, wgl, &wGL::setFill);
    QObject::connect(wgui, &WGUI::changeColoredDepth, wgl, &wGL::setColoredDepth);
    QObject::connect(wgui, &WGUI::changeColor, wgl, &wGL::setBaseColor);

    return wmain;
}
