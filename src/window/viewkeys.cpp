// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewkeys.cpp: keys that reach the view go on to the window around it.
#include "viewkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ViewKeys::ViewKeys(QWindow* view, QWidget* window)
    : QObject(view)
    , window(window)
{
    view->installEventFilter(this);
}

bool ViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* top = window->windowHandle();
    if (top && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // The top-level window hands keys to the open menu, if any, or to
        // its focus widget.
        QCoreApplication::sendEvent(top, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
