// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewkeys.h: keys that reach the view go on to the window around it.
#pragma once

#include <QObject>

class QWidget;
class QWindow;

// The view is a native window of its own, which asks never to take the
// keyboard; a compositor may give it the keyboard all the same (weston does
// after a click on it). Its key presses and releases then go on to the
// top-level window, as if that had the keyboard: to an open menu, the
// window's shortcuts, the control with the focus. Owned by the view.
class ViewKeys : public QObject
{
    Q_OBJECT

public:
    // `view` is the view's native window, `window` the top-level widget.
    ViewKeys(QWindow* view, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window = nullptr;
};
