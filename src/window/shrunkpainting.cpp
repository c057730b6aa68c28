// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// shrunkpainting.cpp: paints the program's widgets right where a screen has
// fewer device pixels than logical ones.
#include "shrunkpainting.h"

#include <QEvent>
#include <QPaintEvent>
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
    QWidget* window = widget->window();
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Qt paints a window when it asks for an update; a widget cannot be
        // drawn from inside a paint event.
        if (widget == window)
            draw(window);
        return false;
    case QEvent::Paint:
        if (widget == window)
            paint(window, static_cast<QPaintEvent*>(event)->region());
        else if (!paintedWhole.contains(window))
            window->update();
        return true;
    case QEvent::Destroy:
        pictures.remove(widget);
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
}

void ShrunkPainting::paint(QWidget* window, const QRegion& region)
{
    // Qt places a part of the window as wrong as a widget in it.
    if (region != QRegion(window->rect())) {
        window->update();
        return;
    }
    const QImage picture = pictures.value(window);
    if (picture.isNull()) {
        window->update();
        return;
    }
    QPainter painter(window);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = window->devicePixelRatioF();
    painter.scale(ratio, ratio);
    painter.drawImage(QPoint(), picture);

    // The children's paint events of this round come next, and are covered.
    paintedWhole.insert(window);
    QPointer<QWidget> painted(window);
    QMetaObject::invokeMethod(
        this, [this, painted] { paintedWhole.remove(painted.data()); }, Qt::QueuedConnection);
}
