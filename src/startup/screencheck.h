// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// screencheck.h: why the window cannot be shown on the screen at the scale
// asked for.
#pragma once

#include <QSize>
#include <QString>

// Each check gives the problem as the line's text, or a null string where
// there is none.
class ScreenCheck
{
public:
    // Before the application object: whether QT_SCALE_FACTOR and
    // QT_SCREEN_SCALE_FACTORS, where set, hold positive finite numbers; Qt
    // would take zero, a negative or an endless factor and show no window.
    static QString whyNoScale();
    // Whether a window of `size`, in Qt's scaled pixels, fits on the primary
    // screen. The window system cannot show a larger one whole, and X gives
    // up on frames past its limits.
    static QString whyNotOnScreen(QSize size);

private:
    static QString badScale(const char* setting);
};
