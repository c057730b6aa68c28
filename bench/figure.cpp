// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figure.cpp: the triangle count and the figure's GL calls.
#include "figure.h"

#include "figuregeometry.h"

#include <GL/gl.h>

namespace {

// The floor shares the figure's numbers, not the view's code: it issues its
// own GL calls.
using namespace FigureGeometry;

// Draws the figure in immediate mode and computes how many triangles it has. paintFigure() sets up
// the state, clears, draws the first triangle and enters paintStar(), which recurses with the
// OpenGL matrix stack holding each star's position. Colour is also OpenGL state: without shading,
// the base colour set once stays in force throughout. The calls need a current context.
float unit(int component)
{
    return static_cast<float>(component / 255.0);
}

void drawTriangle()
{
    glBegin(GL_TRIANGLES);
    for (const Point& corner : unitTriangle)
        glVertex2f(static_cast<float>(corner.x), static_cast<float>(corner.y));
    glEnd();
}

void paintStar(const FigureParameters& figure, unsigned int iteration)
{
    const auto depth = static_cast<unsigned int>(figure.depth);
    if (iteration >= depth)
        return;

    if (figure.shaded) {
        auto shade
            = [&](int component) { return static_cast<float>(shadedChannel(component, iteration, depth)); };
        // Set before this star's triangle; the children change the current colour, but nothing of
        // this star is drawn after them.
        glColor3f(shade(figure.base.red()), shade(figure.base.green()), shade(figure.base.blue()));
    }

    // The turn applies to this triangle alone; popping it lets the children start from the star's
    // own matrix.
    glPushMatrix();
    glRotated(starTurn, 0, 0, -1);
    drawTriangle();
    glPopMatrix();

    for (double angle : childAngles) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        // The order matters: the offset is taken along the turned axis at the parent's scale, and
        // only then is the child shrunk.
        glTranslated(0, childOffset, 0);
        glScaled(childScale, childScale, childScale);
        paintStar(figure, iteration + 1);
        glPopMatrix();
    }
}

} // namespace

long trianglesAt(int depth)
{
    // Sums 1 + 6 + 36 and so on as a geometric series, plus the first triangle. Depth 3 gives
    // level 36, 35 / 5 = 7 stars and 8 triangles; depth 7 gives 9332. The division is exact, since
    // a power of 6 less 1 is a multiple of 5.
    long level = 1; // 6^(depth-1)
    for (int i = 1; i < depth; ++i)
        level *= 6;
    return 1 + (level - 1) / 5;
}

void paintFigure(const FigureParameters& figure)
{
    glClearColor(0, 0, 0, 1);
    glPolygonMode(GL_FRONT_AND_BACK, figure.fill ? GL_FILL : GL_LINE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The frame counter counts glClear calls, so a second one here would make a frame count as
    // two.
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(unit(figure.base.red()), unit(figure.base.green()), unit(figure.base.blue()));
    drawTriangle();
    paintStar(figure, 1);
}
