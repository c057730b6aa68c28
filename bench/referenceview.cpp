// referenceview.cpp: the bare view's frame trigger and frame set-up.
#include "referenceview.h"

#include <QCoreApplication>
#include <QEvent>

#include <GL/gl.h>

ReferenceView::ReferenceView()
{
    setFixedSize(800, 800);
}

void ReferenceView::setFigure(const Figure& figure)
{
    this->figure = figure;
    prepare();
    redrawNow();
}

// The least a QOpenGLWidget takes to paint and swap a frame before
// returning: repaint() may be postponed to the next loop turn when frames
// come fast.
void ReferenceView::redrawNow()
{
    update();
    if (isVisible())
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void ReferenceView::beginFrame() const
{
    glClearColor(0, 0, 0, 1);
    glPolygonMode(GL_FRONT_AND_BACK, figure.fill ? GL_FILL : GL_LINE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
}
