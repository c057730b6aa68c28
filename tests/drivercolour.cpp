// drivercolour.cpp: measures how the GL driver stores colour values.
#include "drivercolour.h"

#include "figuremodel.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <array>
#include <set>

namespace {

constexpr int maxDepth = 7;
constexpr int side = 64; // pixels of the measuring surface, one value per channel
constexpr size_t capacity = size_t(3) * side * side;

// Centre of pixel i of a row or column, in GL's coordinates.
float pixelCentre(int i)
{
    return (static_cast<float>(i) + 0.5f) * 2 / side - 1;
}

} // namespace

DriverColour::DriverColour()
{
    std::set<float> values;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const FigureModel model(depth);
        for (int component = 0; component < 256; ++component)
            for (int level = 0; level < depth; ++level)
                for (bool shaded : {false, true})
                    values.insert(model.channel(component, level, shaded));
    }
    measure({values.begin(), values.end()});
}

int DriverColour::byte(float value) const
{
    const auto it = bytes.find(value);
    return it == bytes.end() ? -1 : it->second;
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
