// hexagramprobe.cpp: the program as main.cpp starts it, with a watch on the
// view that reports the first frame on screen.
#include "mainwindow.h"
#include "startupwatch.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget* wmain = createMainWindow();
    StartupWatch watch(wmain->findChild<QOpenGLWidget*>());
    wmain->show();
    return app.exec();
}
