// bareview.cpp: the figure in immediate mode, written apart from the
// program's view.
#include "bareview.h"

#include <GL/gl.h>

namespace {

void drawTriangle()
{
    glBegin(GL_TRIANGLES);
    for (const auto& vertex : star::triangle)
        glVertex2f(vertex[0], vertex[1]);
    glEnd();
}

float unit(int component)
{
    return static_cast<float>(component / 255.0);
}

} // namespace

void BareView::paintGL()
{
    beginFrame();
    glColor3f(unit(figure.color.red()), unit(figure.color.green()), unit(figure.color.blue()));
    drawTriangle();
    paintStar(1);
}

void BareView::paintStar(unsigned int iteration)
{
    const auto depth = static_cast<unsigned int>(figure.depth);
    if (iteration >= depth)
        return;

    if (figure.shaded) {
        auto shade
            = [&](int component) { return static_cast<float>((iteration * (component / 255.0)) / depth); };
        glColor3f(shade(figure.color.red()), shade(figure.color.green()), shade(figure.color.blue()));
    }

    glPushMatrix();
    glRotated(60, 0, 0, -1);
    drawTriangle();
    glPopMatrix();

    for (double angle : star::childAngles) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        glTranslated(0, star::childOffset, 0);
        glScaled(star::childScale, star::childScale, star::childScale);
        paintStar(iteration + 1);
        glPopMatrix();
    }
}
