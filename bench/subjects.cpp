// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// subjects.cpp: the program's window and the two floors, shown side by side.
#include "subjects.h"

#include "mainwindow.h"
#include "wgl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <GL/gl.h>

namespace {

// Makes three windows that draw the same figures and fills a table of Subjects with closures over
// them, so that callers can time each one alike. The two floors draw only while on screen, so
// showAll() must succeed before their frames are timed. Each swap reaches the subject's own
// FrameMeter, by signal from the program's view and the bare widget, by a callback from the native
// window.
constexpr int side = 800;
constexpr int gap = 10;

// Floor (b): the least a program drawing through Qt's widget composition
// can cost.
class BareView : public QOpenGLWidget
{
public:
    BareView() { setFixedSize(side, side); }

    // Paints, composes and swaps before returning: repaint() may be
    // postponed to the next loop turn when frames come fast.
    void draw(const FigureParameters& figure)
    {
        this->figure = figure;
        update();
        // As a top-level widget this one receives its own update request, so the request can be
        // delivered at once. A hidden widget is skipped and paints the stored figure when it is
        // shown.
        if (isVisible())
            QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }

protected:
    void paintGL() override { paintFigure(figure); }

private:
    FigureParameters figure;
};

// Floor (d): the least a program shaped like this one can pay for drawing
// straight into a native window: a native GL window held in a widget window
// as the program holds its view, its context made at the first frame and
// its viewport set only when the pixel size changes.
class NativeView : public QWindow
{
public:
    explicit NativeView(std::function<void()> swapped)
        : swapped(std::move(swapped))
    {
        setSurfaceType(QWindow::OpenGLSurface);
    }

    void draw(const FigureParameters& figure)
    {
        this->figure = figure;
        // Both this window and the one holding it must be exposed. A skipped frame does not call
        // swapped(), which is how a caller learns that nothing was drawn.
        if (!isExposed() || !parent() || !parent()->isExposed())
            return;
        // A failed creation leaves this null, so the next draw tries again.
        if (!context) {
            context = std::make_unique<QOpenGLContext>();
            context->setFormat(requestedFormat());
            if (!context->create()) {
                context.reset();
                return;
            }
        }
        if (!context->makeCurrent(this))
            return;
        const QSize pixels = size() * devicePixelRatio();
        // The context keeps its viewport between frames. A default QSize is invalid and so differs
        // from the first real size; 800 x 800 at a ratio of 1.5 gives 1200 x 1200.
        if (pixels != viewport) {
            glViewport(0, 0, pixels.width(), pixels.height());
            viewport = pixels;
        }
        paintFigure(figure);
        context->swapBuffers(this);
        swapped();
    }

protected:
    void exposeEvent(QExposeEvent*) override { draw(figure); }

private:
    std::function<void()> swapped;
    std::unique_ptr<QOpenGLContext> context;
    QSize viewport;
    FigureParameters figure;
};

// Turns the event loop so that the expose event can arrive. At 5 a turn it gives up after 2001
// turns, when the count reaches 10005; a null window ends the same way.
bool waitExposed(QWindow* window)
{
    for (int waited = 0; !(window && window->isExposed()); waited += 5) {
        if (waited > 10000)
            return false;
        runEventLoop(5);
    }
    return true;
}

} // namespace

Subjects::Subjects()
    : program(std::make_unique<MainWindow>())
    , programView(program->view())
{
    wGL* view = programView;
    auto* viewMeter = new FrameMeter(view);
    QObject::connect(view, &wGL::frameSwapped, viewMeter, &FrameMeter::swapped);
    // A timed frame sends only the depth, so `apply` must first have brought colour, fill and
    // shading.
    subjects[View] = {"view", [view](const FigureParameters& f) { view->setParameters(f); },
        [view](const FigureParameters& f) { view->setMaxDepth(static_cast<unsigned char>(f.depth)); },
        [view] { return static_cast<QWindow*>(view); }, viewMeter};

    auto* b = new BareView;
    bare.reset(b);
    auto* bareMeter = new FrameMeter(b);
    QObject::connect(b, &QOpenGLWidget::frameSwapped, bareMeter, &FrameMeter::swapped);
    const auto drawBare = [b](const FigureParameters& f) { b->draw(f); };
    // The handle is asked for at each call, as it can be null until the widget is shown.
    subjects[Bare] = {"bare", drawBare, drawBare, [b] { return b->windowHandle(); }, bareMeter};

    auto* nativeMeter = new FrameMeter(nullptr);
    auto* d = new NativeView([nativeMeter] { nativeMeter->swapped(); });
    nativeMeter->setParent(d);
    native = std::make_unique<QWidget>();
    native->setFixedSize(program->size());
    // The container takes ownership of the window and belongs to `native`, so the window and its
    // meter go with that widget.
    QWidget::createWindowContainer(d, native.get())->setGeometry(0, 0, side, side);
    const auto drawNative = [d](const FigureParameters& f) { d->draw(f); };
    subjects[Native]
        = {"native", drawNative, drawNative, [d] { return static_cast<QWindow*>(d); }, nativeMeter};
}

Subjects::~Subjects() = default;

std::string Subjects::showAll()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The native floor's window is as wide as the program's: at 1000 that makes 1000 + 10 + 800 +
    // 10 + 1000 = 2820.
    const int width = program->width() + gap + side + gap + native->width();
    if (screen.width() < width || screen.height() < program->height())
        return "the " + std::to_string(screen.width()) + " x " + std::to_string(screen.height())
            + " screen cannot show the program's window and both floors side by side ("
            + std::to_string(width) + " x " + std::to_string(program->height()) + " needed)";
    bare->move(program->width() + gap, 0);
    native->move(program->width() + gap + side + gap, 0);
    bare->show();
    native->show();
    std::string shown = showProgram();
    if (!shown.empty())
        return shown;
    if (!waitExposed(bare->windowHandle()) || !waitExposed(subjects[Native].surface()))
        return "a floor's window did not appear on the screen";
    runEventLoop(50);
    // NativeView::draw() returns nothing when it fails, so a trial frame without a swap is the
    // sign.
    if (!subjects[Native].meter->time([this] { subjects[Native].frame(FigureParameters()); }).swapped)
        return "floor (d) cannot draw: no OpenGL context for a native window";
    return {};
}

std::string Subjects::showProgram()
{
    program->move(0, 0);
    program->show();
    program->activateWindow();
    if (!waitExposed(program->windowHandle()) || !waitExposed(programView))
        return "the program's window did not appear on the screen";
    if (!programView->context() || !programView->context()->isValid())
        return "the program's view has no OpenGL context";
    runEventLoop(50);
    return {};
}

void Subjects::hideAll()
{
    program->hide();
    bare->hide();
    native->hide();
}

// Converting to one fixed format lets pictures be compared whatever format the screen delivers.
QImage onScreen(QWindow* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
