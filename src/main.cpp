// main.cpp: builds the window and runs the event loop.
#include "mainwindow.h"
#include "startupcheck.h"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    // Made first, so that it hears Qt's own start-up errors.
    StartupCheck check(argc, argv);
    QApplication app(argc, argv);
    if (!check.canDraw())
        return 1;

    // The window lives for the whole run; closing it, the last window, ends
    // the event loop. Declared after the application, it goes before it.
    std::unique_ptr<QWidget> wmain(createMainWindow());
    wmain->show();
    if (!check.viewsWork(*wmain))
        return 1;
    check.release();
    return QApplication::exec();
}
