// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// floorprobe.cpp: the benchmark's native floor, the least a program shaped
// like hexagram can pay for a frame: a fixed 1000 x 800 widget window holding
// an 800 x 800 native GL window in a container, as the program holds its
// view, drawing the figure with the program's GL calls (bench/figure.cpp).
// Its context is made at the first expose and the viewport set only when the
// pixel size changes. The window takes the program's slider keys itself: End
// draws depth 7, Home depth 1, at once, in the key's event. The GL window's
// slots take the view's changes from the slot driver (bench/slotdriver.cpp).
// Reports every frame (see framereport.h).
//
//   floor-probe [--viewport] [--early] [X Y]
//     --viewport  sets the viewport before every frame
//     --early     makes the context before the window exists
//     X Y         the window's position on the screen
#include "figure.h"
#include "figurewindow.h"
#include "framereport.h"
#include "subsurfaceshow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QWidget>
#include <QWindow>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int side = 800;

struct Variant
{
    bool viewportEveryFrame = false;
    bool contextEarly = false;
};

class FloorView : public FigureWindow
{
public:
    explicit FloorView(Variant variant)
        : variant(variant)
    {
        // As the program's view needs it, to be exposed at all.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            new SubsurfaceShow(this);
        if (variant.contextEarly)
            makeContext();
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        // On X11 a child window is exposed before the window holding it; a
        // frame drawn then is lost.
        const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        if (isExposed() && (!x11 || (parent() && parent()->isExposed())))
            draw();
    }

    void draw() override
    {
        if (!isExposed())
            return;
        if (!context)
            makeContext();
        if (!context || !context->makeCurrent(this))
            return;
        const QSize pixels = size() * devicePixelRatio();
        if (variant.viewportEveryFrame || pixels != viewport) {
            glViewport(0, 0, pixels.width(), pixels.height());
            viewport = pixels;
        }
        paintFigure(parameters());
        context->swapBuffers(this);
        emit frameSwapped();
    }

private:
    void makeContext()
    {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(requestedFormat());
        if (!context->create())
            context.reset();
    }

    Variant variant;
    std::unique_ptr<QOpenGLContext> context;
    QSize viewport;
};

class FloorWindow : public QWidget
{
public:
    explicit FloorWindow(Variant variant)
        : view(new FloorView(variant))
    {
        setFixedSize(1000, 800);
        QWidget* container = QWidget::createWindowContainer(view, this);
        container->setGeometry(0, 0, side, side);
        container->setFocusPolicy(Qt::NoFocus);
        setFocusPolicy(Qt::StrongFocus);
    }

    FloorView* glView() const { return view; }

protected:
    void keyPressEvent(QKeyEvent* event) override { view->takeSliderKey(event->key()); }

private:
    FloorView* view;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Variant variant;
    std::vector<int> position;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--viewport") == 0)
            variant.viewportEveryFrame = true;
        else if (std::strcmp(argv[i], "--early") == 0)
            variant.contextEarly = true;
        else
            position.push_back(std::atoi(argv[i]));
    }
    FloorWindow window(variant);
    if (position.size() == 2)
        window.move(position[0], position[1]);
    FloorView* view = window.glView();
    FrameReport report([&window] { return window.winId(); }, [view] { return view->depth(); }, &window);
    QObject::connect(view, &FigureWindow::frameSwapped, &report, &FrameReport::frameSwapped);
    window.show();
    window.setFocus();
    return QApplication::exec();
}
