// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// subsurfaceshow.cpp: on Wayland, shows a child window again once the window
// that holds it is on screen.
#include "subsurfaceshow.h"

#include <QEvent>
#include <QWindow>

SubsurfaceShow::SubsurfaceShow(QWindow* child)
    : QObject(child)
    , child(child)
{
    child->installEventFilter(this);
}

QWindow* SubsurfaceShow::topLevel() const
{
    QWindow* top = child;
    while (top->parent())
        top = top->parent();
    return top;
}

bool SubsurfaceShow::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* top = topLevel();
    if (watched == child) {
        if (event->type() == QEvent::Show) {
            exposedSinceShown = false;
            // The window that holds the child now; installed once only.
            if (top != child)
                top->installEventFilter(this);
        } else if (event->type() == QEvent::Expose && child->isExposed()) {
            exposedSinceShown = true;
        }
    } else if (watched == top) {
        if (event->type() == QEvent::Hide) {
            shownAgain = false;
        } else if (event->type() == QEvent::Expose && top->isExposed() && child->isVisible()
            && !exposedSinceShown && !shownAgain) {
            shownAgain = true;
            child->setVisible(false);
            child->setVisible(true);
        }
    }
    return false;
}
