// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgl.cpp: the OpenGL view that draws the hexagram fractal.
#include "wgl.h"

#include "figuregeometry.h"
#include "subsurfaceshow.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <algorithm>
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
    if (onWayland())
        new SubsurfaceShow(this);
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
    updateGL();
}

bool wGL::renderStrips(const QSize& picture, const QRect& square, const QColor& background, int rows,
    const std::function<bool(QByteArray strip)>& take)
{
    QOpenGLContext* gl = context();
    if (!gl || rows < 1)
        return false;
    QOffscreenSurface surface;
    surface.setFormat(gl->format());
    surface.create();
    if (!surface.isValid() || !gl->makeCurrent(&surface))
        return false;
    bool read = false;
    {
        QOpenGLFramebufferObject target(picture);
        if (target.isValid() && target.bind()) {
            if (!initialized) {
                initialized = true;
                initializeGL();
            }
            paintPicture(parameters(), picture, square, background);
            // The window's next frame sets its viewport again.
            viewportSize = QSize();
            read = readFrameStrips(picture, background.alpha() < 255, rows, take);
        }
    }
    gl->doneCurrent();
    return read;
}

void wGL::setMaxDepth(unsigned char maxDepth)
{
    this->maxDepth = maxDepth;
    updateGL();
}

void wGL::setFill(bool fill)
{
    this->fill = fill;
    updateGL();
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
    // A viewport call may make the driver look up the drawable again before
    // the next draw (Mesa's software drivers do, from the window system), so
    // it is made only when the size drawn into changes: the first frame, a
    // new pixel ratio, the off-screen picture and the window after it. The
    // figure covers the whole surface only if every such change sets it.
    const QSize pixels(width, height);
    if (pixels != viewportSize) {
        glViewport(0, 0, width, height);
        viewportSize = pixels;
    }
    paintGL();
}

// Nothing to set up once: every paint sets all the GL state it draws with,
// and the parameters live in the view.
void wGL::initializeGL() { }

void wGL::paintGL()
{
    paintFrame(parameters());
}

void wGL::paintStarOfDavid(unsigned int iteration) const
{
    paintStars(parameters(), iteration);
}

void paintFrame(const FigureParameters& figure, const QColor& background)
{
    // A frame off screen may follow one in the window, in the same context:
    // each frame sets what the figure depends on.
    glClearColor(channel(background.red()), channel(background.green()), channel(background.blue()),
        channel(background.alpha()));
    glPolygonMode(GL_FRONT_AND_BACK, figure.fill ? GL_FILL : GL_LINE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(channel(figure.base.red()), channel(figure.base.green()), channel(figure.base.blue()));
    paintTria();
    paintStars(figure, 1);
}

void paintStars(const FigureParameters& figure, unsigned int iteration)
{
    const auto maxDepth = static_cast<unsigned int>(figure.depth);
    if (iteration >= maxDepth)
        return;

    if (figure.shaded) {
        auto shade = [&](int component) {
            return static_cast<float>(shadedChannel(component, iteration, maxDepth));
        };
        glColor3f(shade(figure.base.red()), shade(figure.base.green()), shade(figure.base.blue()));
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
        paintStars(figure, iteration + 1);
        glPopMatrix();
    }
}

void paintPicture(
    const FigureParameters& figure, const QSize& picture, const QRect& square, const QColor& background)
{
    // GL's rows count from the bottom.
    glViewport(square.x(), picture.height() - square.bottom() - 1, square.width(), square.height());
    paintFrame(figure, background);
}

bool readFrameStrips(
    const QSize& picture, bool alpha, int rows, const std::function<bool(QByteArray strip)>& take)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int width = picture.width(), height = picture.height();
    const qsizetype pixelBytes = alpha ? 4 : 3;
    bool taken = true;
    for (int top = 0; top < height && taken; top += rows) {
        const int count = std::min(rows, height - top);
        QByteArray strip(qsizetype(width) * count * pixelBytes, Qt::Uninitialized);
        glReadPixels(
            0, height - top - count, width, count, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, strip.data());
        taken = glGetError() == GL_NO_ERROR && take(std::move(strip));
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return taken;
}
