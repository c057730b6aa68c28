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
            // Works around Qt's Wayland client (Qt 6.4), which closes the
            // window on the compositor's close even while a modal dialog
            // blocks it, where Qt on X11 lets no close through. Can go once
            // the oldest Qt we build with blocks that close too;
            // tst_WindowKeeper::closeWaitsForTheOpenDialog and
            // tst_Desktops::closingWaitsForTheOpenDialog show it.
            if (QWidget* dialog = dialogOver(window)) {
                event->ignore();
                bringToFront(dialog);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            // Works around window managers and compositors (the tests run
            // openbox 3.6 and weston 10) that give the keyboard to the
            // window when it is clicked under the dialog, where Qt (6.4)
            // drops every key while the dialog blocks it. Asked once the
            // event has been handled, after Qt's own requests to activate
            // the window, which a compositor would otherwise take last. Can
            // go once the oldest Qt we build with hands the keyboard on to
            // the dialog itself; tst_Desktops::eachDialogKeepsTheKeyboard
            // shows it.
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

// Works around Qt's own title bar on Wayland (Qt 6.4), which draws a
// maximise button whatever the window's hints and asks the window system for
// the maximised state as soon as it is pressed; the window system's own
// requests come the same way. Either is taken back at once, and the window
// keeps its place and size. Taken back before the window draws again, it also
// keeps weston (10) from ending the program, as it does for a window that
// draws at its own size once it has been told it is maximised. Can go once
// the oldest Qt we build with draws no maximise button on a window that
// cannot be resized and refuses the window system's request itself;
// tst_WindowKeeper::maximiseRequestIsTakenBack and
// tst_Desktops::aMaximiseRequestChangesNothing show it.
void WindowKeeper::keepNormal(Qt::WindowStates states)
{
    if (states & Qt::WindowMaximized)
        window->windowHandle()->setWindowStates(states & ~Qt::WindowMaximized);
}
