// framecounter.h: counts the frames a view draws.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Each frame is a paint event of the view. The window may be composed again
// without one, when a control repaints.
class FrameCounter : public QObject
{
public:
    explicit FrameCounter(QWidget* view)
        : QObject(view)
    {
        view->installEventFilter(this);
    }
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++frames;
        return false;
    }
};
