// wgl.cpp: the OpenGL view that draws the hexagram fractal.
#include "wgl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <GL/gl.h>

#include <array>

namespace {

// Height of the unit triangle, sqrt(3)/2.
constexpr double TH = 0.8660254037844386;
// From the centre of a hexagram of side 1 to the centroid of each point.
constexpr double childOffset = 4 * TH / 9;
constexpr double childScale = 1.0 / 3.0;

// The six children: up, upper right, upper left, down, lower right, lower left.
constexpr std::array<double, 6> childAngles = {0, 60, -60, 180, 120, -120};

float channel(int component)
{
    return static_cast<float>(component / 255.0);
}

} // namespace

void paintTria()
{
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.57735026f);
    glVertex2f(-0.5f, -0.28867513f);
    glVertex2f(0.5f, -0.28867513f);
    glEnd();
}

wGL::wGL(QWidget* parent, const char* name)
    : QOpenGLWidget(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

void wGL::setMaxDepth(unsigned char maxDepth)
{
    this->maxDepth = maxDepth;
    redrawNow();
}

void wGL::setFill(bool fill)
{
    this->fill = fill;
    redrawNow();
}

void wGL::setBaseColor(QColor color)
{
    baseColor = color;
    redrawNow();
}

void wGL::setColoredDepth(bool colored)
{
    coloredDepth = colored;
    redrawNow();
}

// Paints and puts the frame on screen before returning, like an immediate
// repaint. repaint() is not enough here: the repaint manager may defer it to
// the next event loop turn when frames come fast. update() marks the view
// dirty and posts the window's update request; delivering that request at
// once makes the window render the view and swap its buffers now. Every call
// draws exactly one frame, none is merged with the next.
void wGL::redrawNow()
{
    update();
    if (QWidget* top = window(); top && top->isVisible())
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
}

// The toolkit paints the view once when it first gets its size, before its
// window is on screen, and again when the window is first exposed, which
// repaints everything in it. Only the second frame can be seen: skipping the
// first halves the start-up drawing. Once the window is exposed every paint
// event draws.
void wGL::paintEvent(QPaintEvent* event)
{
    const QWindow* handle = window()->windowHandle();
    if (handle && !handle->isExposed())
        return;
    QOpenGLWidget::paintEvent(event);
}

// Nothing to set up once: every paint sets all the GL state it draws with,
// and the parameters live in the view, so a new context draws them as well.
void wGL::initializeGL() { }

void wGL::paintGL()
{
    // The window's compositor shares this context's thread and may leave its
    // own state behind, so each frame sets what the figure depends on.
    glClearColor(0, 0, 0, 1);
    glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : GL_LINE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(channel(baseColor.red()), channel(baseColor.green()), channel(baseColor.blue()));
    paintTria();
    paintStarOfDavid(1);
}

void wGL::paintStarOfDavid(unsigned int iteration)
{
    if (iteration >= maxDepth)
        return;

    if (coloredDepth) {
        // Divide by 255 first, then scale by level, then by depth: the order
        // fixes the rounding of each shade.
        auto shade
            = [&](int component) { return static_cast<float>((iteration * (component / 255.0)) / maxDepth); };
        glColor3f(shade(baseColor.red()), shade(baseColor.green()), shade(baseColor.blue()));
    }

    glPushMatrix();
    glRotated(60, 0, 0, -1);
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
