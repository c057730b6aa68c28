// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// drivercolour.cpp: measures how the GL driver stores colour values.
#include "drivercolour.h"

#include "figuremodel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QWindow>

#include <GL/gl.h>

#include <array>
#include <set>
#include <utility>

namespace {

constexpr int maxDepth = 7;
constexpr int side = 64; // pixels of the measuring surface, one value per channel
constexpr size_t capacity = size_t(3) * side * side;
// The fast fill's tiles, and the window that holds a frame of them.
constexpr int tile = 64;
constexpr int windowSide = 256;

// Edge k of the window's tiles, in GL's coordinates.
float tileEdge(int k)
{
    return static_cast<float>(k * tile) * 2 / windowSide - 1;
}

// Centre of pixel i of a row or column, in GL's coordinates.
float pixelCentre(int i)
{
    return (static_cast<float>(i) + 0.5f) * 2 / side - 1;
}

} // namespace

DriverColour::DriverColour(Target target)
{
    std::set<float> values;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const FigureModel model(depth);
        for (int component = 0; component < 256; ++component)
            for (int level = 0; level < depth; ++level)
                for (bool shaded : {false, true})
                    values.insert(model.channel(component, level, shaded));
    }
    const std::vector<float> list(values.begin(), values.end());
    measure(list);
    if (target == Target::Window && isValid())
        measureFastFill(list);
}

int DriverColour::fastFillByte(float value) const
{
    const int fast = find(fastFillBytes, value);
    return fast < 0 ? byte(value) : fast;
}

int DriverColour::find(const std::map<float, int>& measured, float value)
{
    const auto it = measured.find(value);
    return it == measured.end() ? -1 : it->second;
}

// Draws each value as one channel of a one-pixel point, the way the view
// sets its colours (glColor3f, fixed-function pipeline, 8-bit RGBA target),
// and reads the bytes back.
void DriverColour::measure(const std::vector<float>& values)
{
    if (values.size() > capacity) {
        error = QStringLiteral("too many colour values to measure");
        return;
    }
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        error = QStringLiteral("cannot make an OpenGL context current");
        return;
    }

    QImage image;
    {
        QOpenGLFramebufferObject target(side, side);
        target.bind();
        glViewport(0, 0, side, side);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_POINTS);
        for (size_t i = 0; i < values.size(); i += 3) {
            const auto value = [&](size_t k) { return k < values.size() ? values[k] : 0.0f; };
            const int pixel = static_cast<int>(i / 3);
            glColor3f(value(i), value(i + 1), value(i + 2));
            glVertex2f(pixelCentre(pixel % side), pixelCentre(pixel / side));
        }
        glEnd();
        image = target.toImage(false);
        target.release();
    }
    context.doneCurrent();

    for (size_t i = 0; i < values.size(); ++i) {
        const int pixel = static_cast<int>(i / 3);
        // toImage() keeps GL's bottom-up row order when not flipped.
        const QRgb rgb = image.pixel(pixel % side, pixel / side);
        const std::array<int, 3> channels = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
        bytes[values[i]] = channels[i % 3];
    }
}

// The fast path fills tiles of a window that the driver finds simple enough,
// which depends on all else in the same batch of work. Each tile here, a
// rectangle of two triangles holding three values, is a batch of its own;
// they are read back from the window's back buffer sixteen at a time.
void DriverColour::measureFastFill(const std::vector<float>& values)
{
    QWindow window;
    window.setSurfaceType(QWindow::OpenGLSurface);
    window.setFlag(Qt::WindowDoesNotAcceptFocus);
    window.resize(windowSide, windowSide);
    window.show();
    // The driver takes the fast path only for a window on screen.
    QDeadlineTimer deadline(5000);
    while (!window.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QOpenGLContext context;
    context.setFormat(window.requestedFormat());
    if (!window.isExposed() || !context.create() || !context.makeCurrent(&window)) {
        error = QStringLiteral("cannot draw into a window of our own");
        return;
    }

    constexpr int tilesPerRow = windowSide / tile;
    constexpr size_t perFrame = size_t(3) * tilesPerRow * tilesPerRow;
    glViewport(0, 0, windowSide, windowSide);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glReadBuffer(GL_BACK);
    QImage image(windowSide, windowSide, QImage::Format_RGBA8888);
    for (size_t first = 0; first < values.size(); first += perFrame) {
        const auto value = [&](size_t k) { return first + k < values.size() ? values[first + k] : 0.0f; };
        for (int t = 0; t < tilesPerRow * tilesPerRow; ++t) {
            glColor3f(value(3 * size_t(t)), value(3 * size_t(t) + 1), value(3 * size_t(t) + 2));
            const float x0 = tileEdge(t % tilesPerRow), x1 = tileEdge(t % tilesPerRow + 1);
            const float y0 = tileEdge(t / tilesPerRow), y1 = tileEdge(t / tilesPerRow + 1);
            glBegin(GL_TRIANGLES);
            for (const auto& [x, y] : {std::pair(x0, y0), {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
                glVertex2f(x, y);
            glEnd();
            glFlush();
        }
        glReadPixels(0, 0, windowSide, windowSide, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        for (size_t k = 0; k < perFrame && first + k < values.size(); ++k) {
            const int t = int(k / 3);
            const QRgb rgb
                = image.pixel((t % tilesPerRow) * tile + tile / 2, (t / tilesPerRow) * tile + tile / 2);
            const std::array<int, 3> channels = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
            fastFillBytes[values[first + k]] = channels[k % 3];
        }
    }
    context.doneCurrent();
}
