// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowkeeper.h: keeps the window whole while a dialog is open, and at its
// one size.
#pragma once

#include <QObject>
#include <Qt>

class QWidget;

// Watches the top-level window. While one of the program's dialogs is open
// over it, the window does not close, whoever asks (a window manager that
// lets a close through, a Wayland compositor's close, the title bar Qt
// draws itself): the dialog is brought to the front instead, so that
// nothing the user has open there is discarded unseen. When the window is
// activated under an open dialog, the dialog takes the keyboard back. And
// the window, of fixed size, is never maximised: a request for it, from a
// title bar or the window system, is taken back at once. Owned by the
// window.
class WindowKeeper : public QObject
{
    Q_OBJECT

public:
    explicit WindowKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepNormal(Qt::WindowStates states);

    QWidget* window = nullptr;
};
