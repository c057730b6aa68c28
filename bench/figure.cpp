// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figure.cpp: the triangle count and the figure's GL calls.
#include "figure.h"

#include <GL/gl.h>

#include <array>

namespace {

// Height of the unit triangle, sqrt(3)/2.
constexpr double height = 0.8660254037844386;
// From the centre of a hexagram of side 1 to the centroid of each point.
constexpr double childOffset = 4 * height / 9;
constexpr double childScale = 1.0 / 3.0;
// The six children in drawing order, clockwise angles in degrees.
constexpr std::array<double, 6> childAngles = {0, 60, -60, 180, 120, -120};

float unit(int component)
{
    return static_cast<float>(component / 255.0);
}

void drawTriangle()
{
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.57735026f);
    glVertex2f(-0.5f, -0.28867513f);
    glVertex2f(0.5f, -0.28867513f);
    glEnd();
}

void paintStar(const FigureParameters& figure, unsigned int iteration)
{
    const auto depth = static_cast<unsigned int>(figure.depth);
    if (iteration >= depth)
        return;

    if (figure.shaded) {
        auto shade
            = [&](int component) { return static_cast<float>((iteration * (component / 255.0)) / depth); };
        glColor3f(shade(figure.base.red()), shade(figure.base.green()), shade(figure.base.blue()));
    }

    glPushMatrix();
    glRotated(60, 0, 0, -1);
    drawTriangle();
    glPopMatrix();

    for (double angle : childAngles) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        glTranslated(0, childOffset, 0);
        glScaled(childScale, childScale, childScale);
        paintStar(figure, iteration + 1);
        glPopMatrix();
    }
}

} // namespace

long trianglesAt(int depth)
{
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
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(unit(figure.base.red()), unit(figure.base.green()), unit(figure.base.blue()));
    drawTriangle();
    paintStar(figure, 1);
}
