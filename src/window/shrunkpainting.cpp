// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// shrunkpainting.cpp: paints the program's widgets right where a screen has
// fewer device pixels than logical ones.
#include "shrunkpainting.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

ShrunkPainting::ShrunkPainting(QObject* parent)
    : QObject(parent)
{ }

bool ShrunkPainting::eventFilter(QObject* watched, QEvent* event)
{
    if (drawing || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Qt paints a window's widgets as it asks for the window's update;
        // a widget cannot be drawn from inside a paint event.
        if (widget->isWindow())
            draw(widget);
        return false;
    case QEvent::Paint:
        paint(widget);
        return true;
    case QEvent::Destroy:
        pictures.remove(widget);
        askedWhole.remove(widget);
        paintingWhole.remove(widget);
        return false;
    default:
        return false;
    }
}

void ShrunkPainting::draw(QWidget* window)
{
    QImage& picture = pictures[window];
    picture = QImage(window->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    drawing = true;
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    drawing = false;

    if (!askedWhole.remove(window))
        return;
    // This round paints the window whole; its paint events follow at once.
    paintingWhole.insert(window);
    const QPointer<QWidget> painted(window);
    QMetaObject::invokeMethod(
        this, [this, painted] { paintingWhole.remove(painted.data()); }, Qt::QueuedConnection);
}

void ShrunkPainting::paint(QWidget* widget)
{
    QWidget* window = widget->window();
    const QImage picture = pictures.value(window);
    if (!picture.isNull()) {
        // Qt's painter stands at the widget's place in unscaled pixels.
        QPainter painter(widget);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(-widget->mapTo(window, QPoint()));
        const qreal ratio = window->devicePixelRatioF();
        painter.scale(ratio, ratio);
        painter.drawImage(QPoint(), picture);
    }
    // What Qt painted it placed wrong, but for a round that paints all.
    if (!paintingWhole.contains(window))
        paintWhole(window);
}

void ShrunkPainting::paintWhole(QWidget* window)
{
    if (askedWhole.contains(window))
        return;
    askedWhole.insert(window);
    window->update();
}
