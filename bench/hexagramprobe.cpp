// hexagramprobe.cpp: the program as main.cpp starts it, with a watch on the
// view that reports the first frame on screen.
#include "mainwindow.h"
#include "startupcheck.h"
#include "startupwatch.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    StartupCheck check(argc, argv);
    QApplication app(argc, argv);
    if (!check.canDraw())
        return 1;

    std::unique_ptr<QWidget> wmain(createMainWindow());
    StartupWatch watch(wmain->findChild<QOpenGLWidget*>());
    wmain->show();
    if (!check.viewsWork(*wmain))
        return 1;
    check.release();
    return QApplication::exec();
}
