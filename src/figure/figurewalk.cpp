// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurewalk.cpp: the view's recursion, with a transform in place of GL's
// matrix stack.
#include "figurewalk.h"

#include "figuregeometry.h"

#include <QTransform>

namespace {

using namespace FigureGeometry;

// The view turns clockwise (glRotated about -z); QTransform::rotate turns
// counter-clockwise in these y-up coordinates.
void turnClockwise(QTransform& frame, double degrees)
{
    frame.rotate(-degrees);
}

int triangleCount(int depth)
{
    int count = 1, stars = 1;
    for (int level = 1; level < depth; ++level, stars *= 6)
        count += stars;
    return count;
}

} // namespace

// QTransform's rotate, translate and scale act on the local coordinates
// first, as glRotated, glTranslated and glScaled do on the modelview matrix.
FigureWalk::FigureWalk(int depth)
    : maxDepth(depth)
{
    drawOrder.reserve(triangleCount(depth));
    const QTransform identity;
    addTriangle(identity, 0);
    addStar(identity, 1);
}

void FigureWalk::addTriangle(const QTransform& frame, int level)
{
    FigureTriangle triangle;
    triangle.level = level;
    for (size_t i = 0; i < unitTriangle.size(); ++i)
        triangle.corners.at(i) = frame.map(QPointF(unitTriangle.at(i).x, unitTriangle.at(i).y));
    drawOrder.push_back(triangle);
}

void FigureWalk::addStar(const QTransform& frame, int iteration)
{
    if (iteration >= maxDepth)
        return;

    QTransform turned = frame;
    turnClockwise(turned, starTurn);
    addTriangle(turned, iteration);

    for (double angle : childAngles) {
        QTransform child = frame;
        turnClockwise(child, angle);
        child.translate(0, childOffset);
        child.scale(childScale, childScale);
        addStar(child, iteration + 1);
    }
}
