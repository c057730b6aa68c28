// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// nativeprobe.cpp: a bare native GL window drawing the figure with the
// program's GL calls, changed by the keys the program's slider takes: End
// draws depth 7, Home depth 1, at once, in the key's event, as the slider's
// change draws the program's view. Reports every frame (see framereport.h).
//
//   native-probe X Y   the window's position on the screen
#include "figure.h"
#include "figurewindow.h"
#include "framereport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QWindow>

#include <GL/gl.h>

#include <cstdlib>

namespace {

constexpr int side = 800;

class NativeWindow : public FigureWindow
{
public:
    NativeWindow()
    {
        setMinimumSize(QSize(side, side));
        setMaximumSize(QSize(side, side));
        context.setFormat(requestedFormat());
        context.create();
    }

protected:
    void exposeEvent(QExposeEvent*) override { draw(); }

    void keyPressEvent(QKeyEvent* event) override { takeSliderKey(event->key()); }

    void draw() override
    {
        if (!isExposed() || !context.makeCurrent(this))
            return;
        glViewport(0, 0, qRound(side * devicePixelRatio()), qRound(side * devicePixelRatio()));
        paintFigure(parameters());
        context.swapBuffers(this);
        emit frameSwapped();
    }

private:
    QOpenGLContext context;
};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    NativeWindow window;
    if (argc == 3)
        window.setPosition(std::atoi(argv[1]), std::atoi(argv[2]));
    FrameReport report([&window] { return window.winId(); }, [&window] { return window.depth(); }, &window);
    QObject::connect(&window, &FigureWindow::frameSwapped, &report, &FrameReport::frameSwapped);
    window.show();
    return QGuiApplication::exec();
}
