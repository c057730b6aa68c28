// main.cpp: builds the window and runs the event loop.
#include "mainwindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    // The window lives until the process ends; closing it, the last window,
    // ends the event loop.
    QWidget* wmain = createMainWindow();
    wmain->show();
    return QApplication::exec();
}
