// mainwindow.cpp: builds the program's one window.
#include "mainwindow.h"

#include "wgl.h"

#include <QWidget>

QWidget* createMainWindow()
{
    auto* wmain = new QWidget;
    wmain->setFixedSize(1000, 800);

    auto* wgl = new wGL(wmain);
    wgl->setFixedSize(800, 800);

    return wmain;
}
