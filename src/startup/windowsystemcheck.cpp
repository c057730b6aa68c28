// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowsystemcheck.cpp: why the window system, X11 or Wayland, cannot give a
// program its window.
#include "windowsystemcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstring>

// Last: its macros (Bool, Status, None) would rename what Qt's headers declare.
#include <X11/Xlib.h>

namespace {

// The first capture of `pattern` in `text`, or a null string.
QString captured(const QString& text, const char* pattern)
{
    return QRegularExpression(QLatin1String(pattern)).match(text).captured(1);
}

// The platform Qt is asked for: the last -platform (or --platform) in the
// arguments, else QT_QPA_PLATFORM; without its options.
QString requestedPlatform(int argc, char** argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (std::strcmp(arg, "-platform") == 0)
            platform = QString::fromLocal8Bit(argv[++i]);
    }
    return platform.section(QLatin1Char(':'), 0, 0);
}

// The name the Wayland library connects to: WAYLAND_DISPLAY, by default
// wayland-0, a socket in XDG_RUNTIME_DIR unless the name is a path.
QString waylandDisplay()
{
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

// Whether the compositor's socket is missing or does not answer.
QString whyNoWayland()
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return QStringLiteral("cannot use the Wayland connection handed over in WAYLAND_SOCKET");
    const QString name = waylandDisplay();
    const bool path = QDir::isAbsolutePath(name);
    const QString socket = path ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    QString why = QFileInfo::exists(socket) ? QStringLiteral("it does not answer, or refuses access")
                                            : QStringLiteral("no compositor there");
    if (!path)
        why += QStringLiteral(": socket ") + socket;
    return QStringLiteral("cannot connect to the Wayland display '%1' (%2)").arg(name, why);
}

} // namespace

bool WindowSystemCheck::isWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

QString WindowSystemCheck::whyNoWaylandLookup(int argc, char** argv)
{
    const QString platform = requestedPlatform(argc, argv);
    if (!isWayland(platform) || platform.contains(QLatin1Char(';'))
        || qEnvironmentVariableIsSet("WAYLAND_SOCKET") || QDir::isAbsolutePath(waylandDisplay())
        || !qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty())
        return {};
    return QStringLiteral("cannot open a window: XDG_RUNTIME_DIR is not set, so no Wayland compositor "
                          "can be found; start it in a desktop session or set XDG_RUNTIME_DIR");
}

QString WindowSystemCheck::whyNoWindows()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("minimal") && platform != QLatin1String("offscreen"))
        return {};
    return QStringLiteral("cannot draw: Qt's '%1' platform gives no OpenGL view on a screen; run it on "
                          "an X display (-platform xcb) or under Wayland (-platform wayland)")
        .arg(platform);
}

// The platform plugins said what went wrong in their own warnings.
QString WindowSystemCheck::whyNoWindowSystem(const QString& said, const QString& fatalText)
{
    const bool noWayland = said.contains(QLatin1String("Failed to create wl_display"));
    if (said.contains(QLatin1String("could not connect to display"))) {
        const QString display = captured(said, "could not connect to display ([^\\n]*)");
        // Asked for no platform in a Wayland session, Qt tries Wayland
        // first and then X11: both failed.
        if (noWayland)
            return QStringLiteral("cannot open a window: %1, nor to an X display (%2); start it in a desktop "
                                  "session, or check WAYLAND_DISPLAY and DISPLAY")
                .arg(whyNoWayland(),
                    display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                      : QLatin1Char('\'') + display + QLatin1Char('\''));
        if (display.isEmpty())
            return QStringLiteral("cannot open a window: no display (DISPLAY is not set); start it in a "
                                  "desktop session or set DISPLAY");
        return QStringLiteral("cannot open a window: cannot connect to the X display '%1' (no X server "
                              "there, or access refused); check DISPLAY or -display")
            .arg(display);
    }
    if (noWayland)
        return QStringLiteral(
            "cannot open a window: %1; check WAYLAND_DISPLAY, or use X11 with -platform xcb")
            .arg(whyNoWayland());
    if (const QString platform = captured(said, "Qt platform plugin \"([^\"]*)\""); !platform.isEmpty())
        return QStringLiteral("cannot open a window: Qt's '%1' platform cannot start here; choose another "
                              "with -platform (xcb for X11, wayland for Wayland), or set QT_DEBUG_PLUGINS=1 "
                              "to see why")
            .arg(platform);
    return QStringLiteral("cannot start: ") + fatalText.section(QLatin1Char('\n'), 0, 0);
}

QString WindowSystemCheck::xDisplayName()
{
    // hexagram-render's application may be a core one, which qGuiApp would
    // take for a QGuiApplication.
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return {};
    return QString::fromLocal8Bit(DisplayString(x11->display()));
}
