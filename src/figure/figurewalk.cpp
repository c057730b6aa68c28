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
    const GlMatrix glIdentity;
    addTriangle(identity, glIdentity, 0);
    addStar(identity, glIdentity, 1);
}

void FigureWalk::addTriangle(const QTransform& frame, const GlMatrix& glFrame, int level)
{
    FigureTriangle triangle;
    triangle.level = level;
    triangle.glFrame = glFrame;
    for (size_t i = 0; i < unitTriangle.size(); ++i)
        triangle.corners.at(i) = frame.map(QPointF(unitTriangle.at(i).x, unitTriangle.at(i).y));
    drawOrder.push_back(triangle);
}

// The GL frames take the view's calls one by one, the turn left out where
// the view leaves it out, as each call rounds the matrix.
void FigureWalk::addStar(const QTransform& frame, const GlMatrix& glFrame, int iteration)
{
    if (iteration >= maxDepth)
        return;

    QTransform turned = frame;
    turnClockwise(turned, starTurn);
    addTriangle(turned, glFrame.turnedClockwise(starTurn), iteration);

    for (double angle : childAngles) {
        QTransform child = frame;
        turnClockwise(child, angle);
        child.translate(0, childOffset);
        child.scale(childScale, childScale);
        const GlMatrix glTurned = angle != 0 ? glFrame.turnedClockwise(angle) : glFrame;
        addStar(child, glTurned.translated(0, childOffset).scaled(childScale), iteration + 1);
    }
}
