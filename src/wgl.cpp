// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgl.cpp: the OpenGL view that draws the hexagram fractal.
#include "wgl.h"

#include "figuregeometry.h"

#include <QGuiApplication>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <memory>

namespace {

using namespace FigureGeometry;

// The top-level window that holds `window`, or the window itself.
const QWindow* topOf(const QWindow* window)
{
    while (window->parent())
        window = window->parent();
    return window;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

float channel(int component)
{
    return static_cast<float>(component / 255.0);
}

} // namespace

void paintTria()
{
    glBegin(GL_TRIANGLES);
    for (const Point& corner : unitTriangle)
        glVertex2f(static_cast<float>(corner.x), static_cast<float>(corner.y));
    glEnd();
}

wGL::wGL(QWindow* parent, const char* name)
    : QWindow(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setSurfaceType(QWindow::OpenGLSurface);
    // A click on the figure leaves the keyboard with the panel.
    setFlag(Qt::WindowDoesNotAcceptFocus);
}

wGL::~wGL() = default;

QOpenGLContext* wGL::context()
{
    if (!glContext) {
        auto made = std::make_unique<QOpenGLContext>();
        made->setFormat(requestedFormat());
        if (!made->create())
            return nullptr;
        glContext = std::move(made);
    }
    return glContext.get();
}

FigureParameters wGL::parameters() const
{
    return {maxDepth, fill, coloredDepth, baseColor};
}

void wGL::setParameters(const FigureParameters& parameters)
{
    maxDepth = static_cast<unsigned char>(parameters.depth);
    fill = parameters.fill;
    coloredDepth = parameters.shaded;
    baseColor = parameters.base;
    setPolygonMode();
    updateGL();
}

void wGL::setMaxDepth(unsigned char maxDepth)
{
    this->maxDepth = maxDepth;
    updateGL();
}

void wGL::setFill(bool fill)
{
    this->fill = fill;
    setPolygonMode();
    updateGL();
}

// The mode is set in the view's context, made current first: Qt leaves no
// context current between frames. Where it cannot be made current now (the
// window is not on screen, or the context not yet initialised), the next
// frame sets it first.
void wGL::setPolygonMode()
{
    if (initialized && glContext && isOnScreen() && glContext->makeCurrent(this)) {
        glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : GL_LINE);
        contextFill = fill;
    }
}

void wGL::setBaseColor(QColor color)
{
    baseColor = color;
    updateGL();
}

void wGL::setColoredDepth(bool colored)
{
    coloredDepth = colored;
    updateGL();
}

// The immediate repaint: the frame is on screen when this returns. A window
// not on screen draws nothing now; its next expose draws the figure as it
// then stands.
void wGL::updateGL()
{
    exposeQueued = false;
    QOpenGLContext* gl = isOnScreen() ? context() : nullptr;
    if (!gl || !gl->makeCurrent(this)) {
        // The frame on the surface, if any, no longer shows the figure.
        frameRatio = 0;
        return;
    }
    const qreal ratio = devicePixelRatio();
    drawFrame(qRound(width() * ratio), qRound(height() * ratio));
    gl->swapBuffers(this);
    frameRatio = ratio;
    emit frameSwapped();
}

// A window system may expose the window several times in a row (on showing,
// restoring, a dialog closing over it). They are drawn once, when the event
// loop next turns, unless a change has drawn the figure before that.
//
// A Wayland compositor keeps the last frame the view gave it. Qt's client
// marks the view hidden when the compositor takes longer than 100 ms to ask
// for the next frame, and exposes it again when it does: nothing was lost,
// and drawing again would only start the wait over. There a frame already
// on the surface is not drawn again, unless the pixel ratio has changed.
//
// Both rules work around Qt 6.4 (Debian 12's): xcb's expose of a child
// window before its top-level one is mapped, and the Wayland client's 100 ms
// frame-callback timeout. Each can go once the Qt the program builds with no
// longer does so; the frame counts of tst_program and tst_wayland show it.
void wGL::exposeEvent(QExposeEvent*)
{
    if (!isExposed())
        return;
    // On X11, Qt exposes the view as soon as it is mapped, and the X server
    // exposes it again once the window that holds it is mapped too. A frame
    // queued for the first expose could run between the two, and the second
    // would draw the same figure again: only the second is drawn.
    if (onX11() && !isOnScreen())
        return;
    if (exposeQueued || (onWayland() && frameRatio == devicePixelRatio()))
        return;
    exposeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (exposeQueued)
                updateGL();
        },
        Qt::QueuedConnection);
}

void wGL::showEvent(QShowEvent* event)
{
    // A window shown anew has a new surface, with no frame on it.
    frameRatio = 0;
    QWindow::showEvent(event);
}

// A child window counts as exposed as soon as the window system has mapped
// it, even while the window that holds it is not yet on screen; a frame
// drawn then is lost.
bool wGL::isOnScreen() const
{
    return isExposed() && topOf(this)->isExposed();
}

void wGL::drawFrame(int width, int height)
{
    if (!initialized) {
        initialized = true;
        initializeGL();
    }
    // As the toolkit's GL widget does, the viewport is set where the pixel
    // size changes: the first frame and a new pixel ratio. A viewport call
    // may make Mesa's software drivers look up the drawable again before the
    // next draw, so it is not made in every frame.
    if (contextFill != fill) {
        glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : GL_LINE);
        contextFill = fill;
    }
    const QSize pixels(width, height);
    if (pixels != viewportSize) {
        glViewport(0, 0, width, height);
        viewportSize = pixels;
    }
    paintGL();
}

// The parameters start as the members are declared, so that what was set
// before the first frame is drawn; the context gets the clear colour and the
// polygon mode.
void wGL::initializeGL()
{
    glClearColor(0, 0, 0, 1);
    glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : GL_LINE);
    contextFill = fill;
}

void wGL::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(channel(baseColor.red()), channel(baseColor.green()), channel(baseColor.blue()));
    paintTria();
    paintStarOfDavid(1);
}

void wGL::paintStarOfDavid(unsigned int iteration) const
{
    if (iteration >= maxDepth)
        return;

    if (coloredDepth) {
        auto shade = [&](int component) {
            return static_cast<float>(shadedChannel(component, iteration, maxDepth));
        };
        glColor3f(shade(baseColor.red()), shade(baseColor.green()), shade(baseColor.blue()));
    }

    glPushMatrix();
    glRotated(starTurn, 0, 0, -1);
    paintTria();
    glPopMatrix();

    for (double angle : childAngles) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        glTranslated(0, childOffset, 0);
        glScaled(childScale, childScale, childScale);
        paintStarOfDavid(iteration + 1);
        glPopMatrix();
    }
}
