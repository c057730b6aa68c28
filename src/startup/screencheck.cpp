// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// screencheck.cpp: the scale at which the window fits the screen, and why it
// cannot be shown at the scale asked for.
#include "screencheck.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The frame a desktop puts around a window, in device pixels, kept free
// before the window is shown: a window manager tells its frame only once the
// window is on the screen, too late to scale it. Room for the title bars and
// borders of openbox, xfwm4, mutter and KWin, and of the one Qt draws on
// Wayland; a desktop scaled up scales its frame too, up to twice.
const QMarginsF frameRoom(8, 40, 8, 8);

// Whether `text` reads, as Qt reads it, as a factor a window can be scaled by.
bool isScaleFactor(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0;
}

// The frame's room on a screen of `ratio`.
QMarginsF frameAt(qreal ratio)
{
    return frameRoom * std::clamp<qreal>(ratio, 1, 2);
}

// A screen's work area, in device pixels. Qt gives it in whole scaled
// pixels, cut down from the device pixels: rounded back to whole ones, so
// that a screen the window fits exactly still fits at the scale that fitted.
QSize workArea(const QScreen& screen)
{
    return (QSizeF(screen.availableGeometry().size()) * screen.devicePixelRatio()).toSize();
}

// The primary screen's work area, in device pixels, with the frame's room
// taken off: what the window itself may fill.
QSizeF room(const QScreen& screen)
{
    return QSizeF(workArea(screen)).shrunkBy(frameAt(screen.devicePixelRatio()));
}

// The largest scale, device pixels to Qt's scaled ones, at which `size`
// fits in `room`, to a thousandth, so that Qt's rounding stays inside; a
// scale that fits exactly is not taken a thousandth down by a rounding error.
double fittingScale(QSize size, QSizeF room)
{
    const double scale = std::min(room.width() / size.width(), room.height() / size.height());
    return std::floor(scale * 1000 + 1e-6) / 1000;
}

} // namespace

QString ScreenCheck::whyNoScale()
{
    for (const char* setting : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (QString problem = badScale(setting); !problem.isEmpty())
            return problem;
    }
    return {};
}

// What is wrong with the factors in `setting`, or a null string. One
// factor, or one a screen: "1.5;2" or "HDMI-1=1.5;DP-1=2". An empty setting
// is no setting, as for Qt.
QString ScreenCheck::badScale(const char* setting)
{
    const QByteArray value = qgetenv(setting);
    const bool perScreen = std::strcmp(setting, "QT_SCREEN_SCALE_FACTORS") == 0;
    const QList<QByteArray> entries = perScreen ? value.split(';') : QList<QByteArray> {value};
    for (const QByteArray& entry : entries) {
        const QByteArray factor = entry.mid(perScreen ? entry.lastIndexOf('=') + 1 : 0);
        if (entry.isEmpty() || isScaleFactor(factor))
            continue;
        return QStringLiteral("cannot open a window: %1 holds '%2', which is not a positive number; unset it "
                              "or give a factor such as 1.5")
            .arg(QLatin1String(setting), QString::fromLocal8Bit(factor));
    }
    return {};
}

double ScreenCheck::factorToFit(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // Refused as it is; at a scale that small the screen's size overflows.
    const qreal ratio = screen->devicePixelRatio();
    if (ratio < minimumScale)
        return 0;
    double scale = fittingScale(size, room(*screen));
    if (scale >= ratio)
        return 0;
    // Scaled far past the screen, Qt has its work area in too few scaled
    // pixels to measure it by: measured again at the screen's own scale.
    if (scale < minimumScale) {
        if (ratio <= 1)
            return 0;
        scale = 1;
    }
    // Qt's factor scales the screen's own ratio (Xft.dpi, the compositor's
    // scale) and QT_SCREEN_SCALE_FACTORS: this one scales all of them.
    const double asked
        = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1 : qgetenv("QT_SCALE_FACTOR").toDouble();
    return asked * scale / ratio;
}

QString ScreenCheck::whyNotOnScreen(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    if (ratio < minimumScale) {
        return QStringLiteral("cannot open a window: scaled by %1, the %2 x %3 window is too small to read; "
                              "give QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS a factor of %4 or more")
            .arg(ratio)
            .arg(size.width())
            .arg(size.height())
            .arg(minimumScale);
    }
    if (fittingScale(size, room(*screen)) >= ratio)
        return {};
    // The least room, in device pixels, the window needs with its frame.
    const QSize area = workArea(*screen);
    const QSize least = (QSizeF(size) * minimumScale).grownBy(frameAt(ratio)).toSize();
    return QStringLiteral(
        "cannot open a window: the screen's work area, %1 x %2, is too small for the %3 x %4 "
        "window at a size that can be read, which needs %5 x %6; use a larger screen, or "
        "make room on it")
        .arg(area.width())
        .arg(area.height())
        .arg(size.width())
        .arg(size.height())
        .arg(least.width())
        .arg(least.height());
}
