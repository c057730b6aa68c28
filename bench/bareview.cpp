// bareview.cpp: the composed floor.
#include "bareview.h"

#include <QCoreApplication>
#include <QEvent>

BareView::BareView()
{
    setFixedSize(800, 800);
}

// The least a QOpenGLWidget takes to paint, compose and swap a frame before
// returning: repaint() may be postponed to the next loop turn when frames
// come fast.
void BareView::draw(const Figure& figure)
{
    this->figure = figure;
    update();
    if (isVisible())
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void BareView::paintGL()
{
    paintFigure(figure);
}
