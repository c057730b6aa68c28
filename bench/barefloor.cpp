// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// barefloor.cpp: the bare window, the least a frame of the figure can cost in
// a window shaped like the program's: a fixed 1000 x 800 widget holding an
// 800 x 800 native GL window, drawing the figure's calls and nothing else.
// It shares no code with the program and links only the toolkit and GL, so
// that whatever the program's process does beside its view is not in it.
// End draws depth 7, any other key depth 1. It reports nothing itself: the
// frame timer preloaded by the benchmark (bench/frametimer.cpp) times it.
// Qt's own -geometry option places it.
#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QWidget>
#include <QWindow>

#include <GL/gl.h>

namespace {

unsigned depth = 1;

void triangle()
{
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0.57735026F);
    glVertex2f(-0.5F, -0.28867513F);
    glVertex2f(0.5F, -0.28867513F);
    glEnd();
}

void star(unsigned level)
{
    if (level >= depth)
        return;
    glPushMatrix();
    glRotated(60, 0, 0, -1);
    triangle();
    glPopMatrix();
    for (double angle : {0.0, 60.0, -60.0, 180.0, 120.0, -120.0}) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        glTranslated(0, 0.38490017945975047, 0);
        glScaled(1 / 3.0, 1 / 3.0, 1 / 3.0);
        star(level + 1);
        glPopMatrix();
    }
}

class View : public QWindow
{
public:
    View()
    {
        setSurfaceType(QSurface::OpenGLSurface);
        setFlag(Qt::WindowDoesNotAcceptFocus);
    }

    void draw()
    {
        if (!isExposed())
            return;
        if (!context) {
            context = new QOpenGLContext(this);
            context->setFormat(requestedFormat());
            context->create();
        }
        context->makeCurrent(this);
        glClearColor(0, 0, 0, 1);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        triangle();
        star(1);
        context->swapBuffers(this);
    }

protected:
    void exposeEvent(QExposeEvent*) override { draw(); }

private:
    QOpenGLContext* context = nullptr;
};

class Top : public QWidget
{
public:
    explicit Top(View* view)
        : view(view)
    { }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ::depth = event->key() == Qt::Key_End ? 7 : 1;
        view->draw();
    }

private:
    View* view;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    auto* view = new View;
    Top top(view);
    top.setFixedSize(1000, 800);
    top.setFocusPolicy(Qt::StrongFocus);
    QWidget* container = QWidget::createWindowContainer(view, &top);
    container->setFixedSize(800, 800);
    container->setFocusPolicy(Qt::NoFocus);
    top.show();
    top.setFocus();
    return QApplication::exec();
}
