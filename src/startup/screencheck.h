// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// screencheck.h: the scale at which the window fits the screen, and why it
// cannot be shown at the scale asked for.
#pragma once

#include <QSize>
#include <QString>

// Each check gives the problem as the line's text, or a null string where
// there is none.
class ScreenCheck
{
public:
    // The least share of its size the window is shown at: below it the
    // panel's texts cannot be read.
    static constexpr double minimumScale = 0.5;

    // Before the application object: whether QT_SCALE_FACTOR and
    // QT_SCREEN_SCALE_FACTORS, where set, hold positive finite numbers; Qt
    // would take zero, a negative or an endless factor and show no window.
    static QString whyNoScale();
    // The QT_SCALE_FACTOR at which a window of `size`, in Qt's scaled
    // pixels, with the frame the desktop gives it, fits the work area of the
    // screen it opens on (the primary one), every pixel on the screen and
    // none under a panel; 0 where it fits at the scale Qt uses now, or where
    // it would fit only below the least scale.
    static double factorToFit(QSize size);
    // Whether a window of `size`, in Qt's scaled pixels, is shown at the
    // least scale or more, and fits the screen's work area.
    static QString whyNotOnScreen(QSize size);

private:
    static QString badScale(const char* setting);
};
