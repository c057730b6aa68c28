// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// floorsteps.cpp: the bare floor (bench/barefloor.cpp) with the differences
// between it and floor-probe or the program, each switched on by an option,
// so that each can be measured alone beside the bare floor. Without options
// it is the bare floor; it is a copy rather than shared code because the
// bare floor must stay one file that shares nothing.
//
//   floor-steps [--viewport] [--identity] [--focus] [--parent] [--print]
//               [--threads N] [--idle-context] [--early] [--libraries] [--panel]
//     --viewport      sets the viewport to the window's pixel size at the first frame
//     --identity      sets the matrix mode and loads the identity every frame
//     --focus         lets the GL window take the focus
//     --parent        draws only once the window holding it is exposed
//     --print         writes a line to standard output after every frame, flushed
//     --threads N     starts N threads at start-up that wait for work that never comes
//     --idle-context  makes a second GL context on a surface of its own before showing
//                     the window, and keeps it
//     --early         makes the GL window's context before the window is shown
//     --libraries     loads the library the program loads that the bare floor does not
//                     (Qt's OpenGL module)
//     --panel         a slider beside the GL window takes the keys, End and Home, and
//                     its change draws, as the program's panel does
#include <QApplication>
#include <QKeyEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSemaphore>
#include <QSlider>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

#include <GL/gl.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Steps
{
    bool viewport = false;
    bool identity = false;
    bool focus = false;
    bool parent = false;
    bool print = false;
    int threads = 0;
    bool idleContext = false;
    bool early = false;
    bool libraries = false;
    bool panel = false;
};

Steps steps;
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
        if (!steps.focus)
            setFlag(Qt::WindowDoesNotAcceptFocus);
    }

    void makeContext()
    {
        context = new QOpenGLContext(this);
        context->setFormat(requestedFormat());
        context->create();
    }

    void draw()
    {
        if (!isExposed() || (steps.parent && !(parent() && parent()->isExposed())))
            return;
        if (!context)
            makeContext();
        context->makeCurrent(this);
        if (steps.viewport && !viewportSet) {
            const QSize pixels = size() * devicePixelRatio();
            glViewport(0, 0, pixels.width(), pixels.height());
            viewportSet = true;
        }
        glClearColor(0, 0, 0, 1);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        if (steps.identity) {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        triangle();
        star(1);
        context->swapBuffers(this);
        if (steps.print) {
            std::printf("frame %u\n", depth);
            std::fflush(stdout);
        }
    }

protected:
    void exposeEvent(QExposeEvent*) override { draw(); }

private:
    QOpenGLContext* context = nullptr;
    bool viewportSet = false;
};

class Top : public QWidget
{
public:
    explicit Top(View* view)
        : view(view)
    {
        if (!steps.panel)
            return;
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setRange(1, 7);
        slider->setGeometry(880, 100, 40, 600);
        connect(slider, &QSlider::valueChanged, this, [view](int value) {
            ::depth = static_cast<unsigned>(value);
            view->draw();
        });
        setFocusProxy(slider);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ::depth = event->key() == Qt::Key_End ? 7 : 1;
        view->draw();
    }

private:
    View* view;
};

bool parse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--viewport") == 0)
            steps.viewport = true;
        else if (std::strcmp(arg, "--identity") == 0)
            steps.identity = true;
        else if (std::strcmp(arg, "--focus") == 0)
            steps.focus = true;
        else if (std::strcmp(arg, "--parent") == 0)
            steps.parent = true;
        else if (std::strcmp(arg, "--print") == 0)
            steps.print = true;
        else if (std::strcmp(arg, "--threads") == 0 && i + 1 < argc)
            steps.threads = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--idle-context") == 0)
            steps.idleContext = true;
        else if (std::strcmp(arg, "--early") == 0)
            steps.early = true;
        else if (std::strcmp(arg, "--libraries") == 0)
            steps.libraries = true;
        else if (std::strcmp(arg, "--panel") == 0)
            steps.panel = true;
        else
            return false;
    }
    return true;
}

// Threads that start and then wait, as a pool's idle threads do.
void startIdleThreads(QThreadPool& pool, QSemaphore& never)
{
    pool.setMaxThreadCount(steps.threads);
    pool.setExpiryTimeout(-1);
    for (int i = 0; i < steps.threads; ++i)
        pool.start([&never] {
            never.acquire();
            never.release();
        });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (!parse(argc, argv)) {
        std::fprintf(stderr,
            "usage: floor-steps [--viewport] [--identity] [--focus] [--parent] "
            "[--print] [--threads N] [--idle-context] [--early] [--libraries] [--panel]\n");
        return 2;
    }
    QSemaphore never;
    QThreadPool pool;
    startIdleThreads(pool, never);
    QOffscreenSurface surface;
    QOpenGLContext idle;
    if (steps.idleContext) {
        surface.create();
        idle.create();
        idle.makeCurrent(&surface);
        idle.doneCurrent();
    }
    if (steps.libraries && !dlopen("libQt6OpenGL.so.6", RTLD_NOW | RTLD_GLOBAL))
        std::fprintf(stderr, "floor-steps: %s\n", dlerror());
    auto* view = new View;
    if (steps.early)
        view->makeContext();
    Top top(view);
    top.setFixedSize(1000, 800);
    top.setFocusPolicy(Qt::StrongFocus);
    QWidget* container = QWidget::createWindowContainer(view, &top);
    container->setFixedSize(800, 800);
    container->setFocusPolicy(Qt::NoFocus);
    top.show();
    top.setFocus();
    const int status = QApplication::exec();
    never.release(steps.threads);
    return status;
}
