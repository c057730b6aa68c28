// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowkeeper.cpp: keeps the window whole while a dialog is open, and at
// its one size.
#include "windowkeeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The dialog open over `window`, if any.
QWidget* dialogOver(const QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window && modal->isVisible() ? modal : nullptr;
}

void bringToFront(QWidget* dialog)
{
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

WindowKeeper::WindowKeeper(QWidget* window)
    : QObject(window)
    , window(window)
{
    window->installEventFilter(this);
}

bool WindowKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        switch (event->type()) {
        case QEvent::Close:
            // Qt 6.4's Wayland client closes the window on the compositor's
            // close even while a modal dialog blocks it, where Qt on X11
            // lets no close through. This check can go once the oldest Qt
            // we build with blocks that close too.
            if (QWidget* dialog = dialogOver(window)) {
                event->ignore();
                bringToFront(dialog);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            // A click on the window under the dialog: some window managers
            // and compositors then give the window the keyboard, where Qt
            // drops every key while the dialog blocks it. Asked once the
            // event has been handled, after Qt's own requests to activate
            // the window, which a compositor would otherwise take last.
            if (QPointer<QWidget> dialog = dialogOver(window)) {
                QMetaObject::invokeMethod(
                    this,
                    [dialog] {
                        if (dialog && dialog->isVisible())
                            bringToFront(dialog);
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::Show:
            // The window's native window exists from its first showing.
            if (QWindow* handle = window->windowHandle())
                connect(handle, &QWindow::windowStateChanged, this, &WindowKeeper::keepNormal,
                    Qt::UniqueConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Qt asks the window system for the maximised state as soon as its own title
// bar's button is pressed (Qt 6.4 draws one whatever the window's hints), and
// reports the window system's own requests the same way: either is taken
// back at once, and the window keeps its place and size. Taken back before
// the window draws again, it also keeps weston from ending the program, as
// it does for a window that draws at its own size once it has been told it
// is maximised.
void WindowKeeper::keepNormal(Qt::WindowStates states)
{
    if (states & Qt::WindowMaximized)
        window->windowHandle()->setWindowStates(states & ~Qt::WindowMaximized);
}
