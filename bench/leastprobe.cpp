// leastprobe.cpp: the least Qt program that opens the program's window: a
// fixed 1000 x 800 widget holding an 800 x 800 GL view that only clears.
#include "startupwatch.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QWidget>

#include <GL/gl.h>

namespace {

class ClearOnlyView : public QOpenGLWidget
{
public:
    using QOpenGLWidget::QOpenGLWidget;

protected:
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(1000, 800);
    auto* view = new ClearOnlyView(&window);
    view->setFixedSize(800, 800);
    StartupWatch watch(view);
    window.show();
    return QApplication::exec();
}
