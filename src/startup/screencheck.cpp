// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// screencheck.cpp: why the window cannot be shown on the screen at the scale
// asked for.
#include "screencheck.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Whether `text` reads, as Qt reads it, as a factor a window can be scaled by.
bool isScaleFactor(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0;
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

QString ScreenCheck::whyNotOnScreen(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal scale = screen->devicePixelRatio();
    const QString scaled = QStringLiteral("cannot open a window: scaled by %1, the %2 x %3 window ")
                               .arg(scale)
                               .arg(size.width())
                               .arg(size.height());
    // Under half a pixel either way rounds to none.
    if (std::min(size.width(), size.height()) * scale < 0.5)
        return scaled
            + QStringLiteral(
                "has no pixels; give QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS a larger factor");
    // Read only now: at a scale that small the screen's size overflows.
    const QSize room = screen->geometry().size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return {};
    return scaled
        + QStringLiteral("does not fit on the screen (%1 x %2 at that scale); give QT_SCALE_FACTOR or "
                         "QT_SCREEN_SCALE_FACTORS a smaller factor")
              .arg(room.width())
              .arg(room.height());
}
