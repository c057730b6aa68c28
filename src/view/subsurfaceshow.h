// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// subsurfaceshow.h: on Wayland, shows a child window again once the window
// that holds it is on screen, so that it is exposed at all.
#pragma once

#include <QObject>

class QWindow;

// Qt's Wayland client (6.4) exposes a child window, which it shows as a
// sub-surface, only if the window that holds it is on screen when the child
// is shown. A child shown together with its top-level window is never
// exposed and draws nothing. This watches both windows and, once the
// top-level one is on screen and the child has not been exposed, shows the
// child again: Qt then exposes it at once. Owned by the child.
//
// It can go once the oldest Qt the program builds with exposes a child shown
// together with its top-level window: without it, tst_wayland's first-frame
// cases find the view black on Qt 6.4.
class SubsurfaceShow : public QObject
{
public:
    explicit SubsurfaceShow(QWindow* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* topLevel() const;

    QWindow* child = nullptr;
    // Exposed since the child was last shown.
    bool exposedSinceShown = false;
    // Shown again since the top-level window was last shown.
    bool shownAgain = false;
};
