// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupcheck.cpp: tells at start-up, in one line, why a program cannot
// open its window or draw.
#include "startupcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt's message handler is a plain function: it reaches the check here.
StartupCheck* activeCheck = nullptr;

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

bool isWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

// The name the Wayland library connects to: WAYLAND_DISPLAY, by default
// wayland-0, a socket in XDG_RUNTIME_DIR unless the name is a path.
QString waylandDisplay()
{
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

} // namespace

StartupCheck::StartupCheck(const char* program)
    : program(QString::fromUtf8(program))
    , previousHandler(qInstallMessageHandler(&StartupCheck::hold))
{
    activeCheck = this;
}

StartupCheck::~StartupCheck()
{
    held.clear();
    release();
}

void StartupCheck::release()
{
    if (activeCheck != this)
        return;
    activeCheck = nullptr;
    qInstallMessageHandler(previousHandler);
    for (const Held& m : held)
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    held.clear();
}

bool StartupCheck::canLookForWayland(int argc, char** argv) const
{
    const QString platform = requestedPlatform(argc, argv);
    if (!isWayland(platform) || platform.contains(QLatin1Char(';'))
        || qEnvironmentVariableIsSet("WAYLAND_SOCKET") || QDir::isAbsolutePath(waylandDisplay())
        || !qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty())
        return true;
    return refuse(QStringLiteral("cannot open a window: XDG_RUNTIME_DIR is not set, so no Wayland compositor "
                                 "can be found; start it in a desktop session or set XDG_RUNTIME_DIR"));
}

bool StartupCheck::showsWindows() const
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("minimal") && platform != QLatin1String("offscreen"))
        return true;
    return refuse(
        QStringLiteral("cannot draw: Qt's '%1' platform gives no OpenGL view on a screen; run it on "
                       "an X display (-platform xcb) or under Wayland (-platform wayland)")
            .arg(platform));
}

// Core profiles and OpenGL ES have neither the matrix stack nor immediate
// mode, which the view draws with.
bool StartupCheck::canDraw(const QOpenGLContext* context) const
{
    const bool wayland = isWayland(QGuiApplication::platformName());
    const char* setting = wayland ? "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION" : "QT_XCB_GL_INTEGRATION";
    const QString integration = qEnvironmentVariable(setting);
    if (!context && !integration.isEmpty())
        return refuse(QStringLiteral("cannot draw: no OpenGL context can be made on this display with "
                                     "%1=%2; unset it")
                          .arg(QLatin1String(setting), integration));
    if (!context && wayland)
        return refuse(QStringLiteral("cannot draw: no OpenGL context can be made on this Wayland display; "
                                     "install its EGL and OpenGL driver (for Mesa: libegl-mesa0 and "
                                     "libgl1-mesa-dri)"));
    if (!context)
        return refuse(QStringLiteral("cannot draw: no OpenGL context can be made on this display; install "
                                     "its OpenGL driver (for Mesa: libgl1-mesa-dri)"));
    const QSurfaceFormat format = context->format();
    if (!context->isOpenGLES() && format.profile() != QSurfaceFormat::CoreProfile)
        return true;
    const QString kind = context->isOpenGLES() ? QStringLiteral("OpenGL ES %1.%2")
                                               : QStringLiteral("OpenGL %1.%2 core profile");
    QString problem = QStringLiteral("cannot draw: the OpenGL context (%1) has no fixed-function pipeline, "
                                     "which hexagram draws with; use a driver with a compatibility profile")
                          .arg(kind.arg(format.majorVersion()).arg(format.minorVersion()));
    if (qEnvironmentVariableIsSet("MESA_GL_VERSION_OVERRIDE"))
        problem += QStringLiteral(" or unset MESA_GL_VERSION_OVERRIDE");
    return refuse(problem);
}

bool StartupCheck::refuse(const QString& problem) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(problem));
    std::fflush(stderr);
    return false;
}

// A fatal message while the application object starts comes from a window
// system that cannot start; Qt aborts once the handler returns, so it must
// not return.
void StartupCheck::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        activeCheck->held.push_back({type, QByteArray(context.category), text});
        return;
    }
    activeCheck->refuse(activeCheck->whyNoWindowSystem(text));
    // Nothing more may run: the application object is half-built.
    std::_Exit(1);
}

// The platform plugins said what went wrong in their own warnings.
QString StartupCheck::whyNoWindowSystem(const QString& fatalText) const
{
    QString said;
    for (const Held& m : held)
        said += m.text + QLatin1Char('\n');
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

// Whether the compositor's socket is missing or does not answer.
QString StartupCheck::whyNoWayland()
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
