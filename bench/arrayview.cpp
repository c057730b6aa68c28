// arrayview.cpp: the figure as one client-side vertex array.
#include "arrayview.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Builds the whole figure as flat float arrays on the CPU, then draws it with one call per frame.
// prepare() empties the arrays and starts the recursion in addStar(), which composes a matrix per
// star and hands it to addTriangle() to append transformed corners. The current colour travels
// beside the recursion in shade, and paintGL() only reads what prepare() left, so prepare() must
// run after each change of the figure.
constexpr double degree = 3.14159265358979323846 / 180;

float unit(int component)
{
    return static_cast<float>(component / 255.0);
}

} // namespace

void ArrayView::prepare()
{
    vertices.clear();
    colors.clear();
    // The recursion overwrites shade when shading is on, so the base colour is set afresh here.
    // The first triangle needs it, and an unshaded paintGL() takes its single colour from it.
    shade[0] = unit(figure.color.red());
    shade[1] = unit(figure.color.green());
    shade[2] = unit(figure.color.blue());
    const Frame identity;
    addTriangle(identity);
    addStar(identity, 1);
}

// Follows the program's recursion: a frame is the composed matrix the
// immediate-mode calls would leave on the stack.
void ArrayView::addStar(const Frame& frame, unsigned int iteration)
{
    // Levels run from 1 to depth - 1, so depth 1 adds nothing to the triangle prepare() has
    // already placed.
    const auto depth = static_cast<unsigned int>(figure.depth);
    if (iteration >= depth)
        return;

    if (figure.shaded) {
        auto level
            = [&](int component) { return static_cast<float>((iteration * (component / 255.0)) / depth); };
        // At depth 4 a component of 255 gives 0.25 at iteration 1 and 0.75 at iteration 3. The
        // value is not restored after a child returns, which works because this star's own
        // triangle is added before its children and each child that draws sets its own.
        shade[0] = level(figure.color.red());
        shade[1] = level(figure.color.green());
        shade[2] = level(figure.color.blue());
    }

    // A clockwise turn by angle, as glRotated(angle, 0, 0, -1) makes it.
    auto turned = [&](double angle) {
        const double cs = std::cos(angle * degree);
        const double sn = std::sin(angle * degree);
        Frame turn = frame;
        // The turn multiplies on the right, so it acts in the frame's own axes and leaves x and y
        // alone. From the identity, 90 degrees sends the point (0, 1) to (1, 0).
        turn.a = frame.a * cs - frame.b * sn;
        turn.b = frame.a * sn + frame.b * cs;
        turn.c = frame.c * cs - frame.d * sn;
        turn.d = frame.c * sn + frame.d * cs;
        return turn;
    };

    addTriangle(turned(60));

    for (double angle : star::childAngles) {
        Frame child = turned(angle);
        // Moving by (0, childOffset) adds the second matrix column times the offset. It has to
        // come before the scaling below, or the offset would shrink with the child.
        child.x += child.b * star::childOffset;
        child.y += child.d * star::childOffset;
        child.a *= star::childScale;
        child.b *= star::childScale;
        child.c *= star::childScale;
        child.d *= star::childScale;
        addStar(child, iteration + 1);
    }
}

void ArrayView::addTriangle(const Frame& frame)
{
    // Each corner adds two floats to vertices and three to colors; the two arrays must grow
    // together because the draw call reads them by the same vertex index.
    for (const auto& vertex : star::triangle) {
        vertices.push_back(static_cast<float>(frame.a * vertex[0] + frame.b * vertex[1] + frame.x));
        vertices.push_back(static_cast<float>(frame.c * vertex[0] + frame.d * vertex[1] + frame.y));
        colors.insert(colors.end(), shade.begin(), shade.end());
    }
}

void ArrayView::paintGL()
{
    beginFrame();
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL gets a pointer into the vector, not a copy, so the arrays must stay unchanged until
    // glDrawArrays() has returned.
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    if (figure.shaded) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, colors.data());
    } else {
        glColor3f(shade[0], shade[1], shade[2]);
    }
    // The count is in vertices, hence two floats to one: a single triangle is 6 floats and 3
    // vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 2));
    // The enabled arrays are context state. Left on, the colour array would override glColor3f()
    // in a later unshaded frame.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
