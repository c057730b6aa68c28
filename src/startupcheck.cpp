// startupcheck.cpp: tells at start-up, in one line, why the program cannot
// open its window or draw in it.
#include "startupcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QWidget>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The one check whose handler is installed; Qt's handler is a plain function.
StartupCheck* activeCheck = nullptr;

// Qt takes "-name value" and "--name value" alike; the last one given wins.
QString lastOption(int argc, char** argv, const char* name)
{
    QString value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (std::strcmp(arg, name) == 0)
            value = QString::fromLocal8Bit(argv[++i]);
    }
    return value;
}

// The platforms that show windows on a desktop, where OpenGL can be had.
bool isDesktopPlatform(const QString& platform)
{
    return platform.isEmpty() || platform == QLatin1String("xcb")
        || platform.startsWith(QLatin1String("wayland"));
}

bool isWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

QString describe(const QOpenGLContext& context)
{
    const QSurfaceFormat format = context.format();
    const QString version = QStringLiteral("%1.%2").arg(format.majorVersion()).arg(format.minorVersion());
    if (context.isOpenGLES())
        return QStringLiteral("OpenGL ES ") + version;
    if (format.profile() == QSurfaceFormat::CoreProfile)
        return QStringLiteral("OpenGL ") + version + QStringLiteral(" core profile");
    return QStringLiteral("OpenGL ") + version;
}

} // namespace

StartupCheck::StartupCheck(int argc, char** argv)
    : platformRequest(lastOption(argc, argv, "-platform"))
    , displayName(lastOption(argc, argv, "-display"))
{
    if (platformRequest.isEmpty())
        platformRequest = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (displayName.isEmpty())
        displayName = qEnvironmentVariable("DISPLAY");

    activeCheck = this;
    previousHandler = qInstallMessageHandler(&StartupCheck::handleMessage);
}

StartupCheck::~StartupCheck()
{
    if (!released)
        qInstallMessageHandler(previousHandler);
    activeCheck = nullptr;
}

bool StartupCheck::canConnect()
{
    const QString platform = platformRequest.section(QLatin1Char(':'), 0, 0);
    if (!isWayland(platform) || platform.contains(QLatin1Char(';')))
        return true;
    const Problem problem = waylandProblem(false);
    return problem.what.isEmpty() || fail(problem.line());
}

bool StartupCheck::canDraw()
{
    windowSystemUp = true;

    QOpenGLContext context;
    if (!context.create()) {
        const QString platform = QGuiApplication::platformName();
        if (!isDesktopPlatform(platform))
            return fail(QStringLiteral(
                "cannot draw: Qt's '%1' platform gives no OpenGL; run it on an X display (-platform xcb)")
                            .arg(platform));
        const char* integration
            = isWayland(platform) ? "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION" : "QT_XCB_GL_INTEGRATION";
        if (qEnvironmentVariableIsSet(integration))
            return fail(QStringLiteral("cannot draw: no OpenGL context can be made on this display with "
                                       "%1=%2; unset it")
                            .arg(QLatin1String(integration), qEnvironmentVariable(integration)));
        if (isWayland(platform))
            return fail(QStringLiteral("cannot draw: no OpenGL context can be made on this Wayland display; "
                                       "install its EGL and OpenGL driver (for Mesa: libegl-mesa0 and "
                                       "libgl1-mesa-dri)"));
        return fail(QStringLiteral("cannot draw: no OpenGL context can be made on this display; install its "
                                   "OpenGL driver (for Mesa: libgl1-mesa-dri)"));
    }

    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return fail(
            QStringLiteral("cannot draw: the OpenGL context (%1) cannot be used; check the OpenGL driver")
                .arg(describe(context)));
    const bool fixedFunction = runsFixedFunction(context);
    context.doneCurrent();
    if (!fixedFunction) {
        QString problem
            = QStringLiteral("cannot draw: the OpenGL context (%1) has no fixed-function pipeline, which "
                             "hexagram draws with; use a driver with a compatibility profile")
                  .arg(describe(context));
        if (qEnvironmentVariableIsSet("MESA_GL_VERSION_OVERRIDE"))
            problem += QStringLiteral(" or unset MESA_GL_VERSION_OVERRIDE");
        return fail(problem);
    }
    return true;
}

bool StartupCheck::viewsWork(const QWidget& window)
{
    const auto views = window.findChildren<QOpenGLWidget*>();
    for (const QOpenGLWidget* view : views) {
        if (view->isValid())
            continue;
        if (!isDesktopPlatform(QGuiApplication::platformName()))
            return fail(
                QStringLiteral("cannot draw: Qt's '%1' platform cannot show an OpenGL view; run it on an X "
                               "display (-platform xcb)")
                    .arg(QGuiApplication::platformName()));
        return fail(QStringLiteral("cannot draw: the OpenGL view cannot be set up on this display; check the "
                                   "OpenGL driver"));
    }
    return true;
}

void StartupCheck::release()
{
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        released = true;
        qInstallMessageHandler(previousHandler);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
            m.function.isEmpty() ? nullptr : m.function.constData(),
            m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

void StartupCheck::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    StartupCheck* check = activeCheck;
    if (type == QtFatalMsg)
        check->failNow(text);

    {
        const std::lock_guard<std::mutex> lock(check->heldLock);
        if (!check->released) {
            check->held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                QByteArray(context.category), text});
            return;
        }
    }
    // A message from another thread that came in while release() ran.
    qt_message_output(type, context, text);
}

// Qt's fatal messages at start-up come from a platform that cannot start.
// Qt would abort after this handler returns, so it must not return.
void StartupCheck::failNow(const QString& fatalText)
{
    const QString problem = windowSystemUp
        ? QStringLiteral("cannot start: ") + fatalText.section(QLatin1Char('\n'), 0, 0)
        : windowSystemProblem();
    fail(problem);
    // Nothing more may run: the application object is half-built.
    std::_Exit(1);
}

QString StartupCheck::windowSystemProblem()
{
    const QString platform = platformRequest.section(QLatin1Char(':'), 0, 0);
    if (isWayland(platform) && !platform.contains(QLatin1Char(';')))
        return waylandProblem(true).line();
    if (platform.isEmpty() || platform == QLatin1String("xcb")) {
        const Problem x11 = x11Problem();
        // Asked for no platform, Qt tries Wayland first in a Wayland session
        // and falls back to X11: both failed.
        if (platform.isEmpty() && !x11.what.isEmpty() && triedWayland())
            return Problem {waylandProblem(true).what + QStringLiteral(", and ") + x11.what,
                QStringLiteral("start it in a desktop session, or check WAYLAND_DISPLAY and DISPLAY")}
                .line();
        if (!x11.what.isEmpty())
            return x11.line();
    }
    return Problem {QStringLiteral("Qt's '%1' platform cannot start here")
                        .arg(platform.isEmpty() ? QStringLiteral("xcb") : platformRequest),
        QStringLiteral("choose another with -platform (xcb for X11), or set QT_DEBUG_PLUGINS=1 to see why")}
        .line();
}

// None where X11 failed for a reason of its own platform.
StartupCheck::Problem StartupCheck::x11Problem()
{
    if (displayName.isEmpty())
        return {QStringLiteral("no display (DISPLAY is not set)"),
            QStringLiteral("start it in a desktop session or set DISPLAY")};
    // The X11 platform says so under its own category when the server does
    // not answer; any other failure is in the platform itself.
    const std::lock_guard<std::mutex> lock(heldLock);
    for (const HeldMessage& m : held) {
        if (m.category == "qt.qpa.xcb")
            return {
                QStringLiteral("cannot connect to the X display '%1' (no X server there, or access refused)")
                    .arg(displayName),
                QStringLiteral("check DISPLAY or -display")};
    }
    return {};
}

// Qt names each platform plugin that could not start.
bool StartupCheck::triedWayland()
{
    const std::lock_guard<std::mutex> lock(heldLock);
    for (const HeldMessage& m : held) {
        if (m.category == "qt.qpa.plugin" && m.text.contains(QLatin1String("\"wayland")))
            return true;
    }
    return false;
}

// Where the Wayland library looks for the compositor: the socket that
// WAYLAND_DISPLAY (by default wayland-0) names, in XDG_RUNTIME_DIR unless
// the name is a path. None when that socket is there and the connection has
// not failed.
StartupCheck::Problem StartupCheck::waylandProblem(bool connectionFailed)
{
    // A connection handed over by the launcher: nothing to look for.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        if (!connectionFailed)
            return {};
        return {QStringLiteral("the Wayland connection in WAYLAND_SOCKET does not work"),
            QStringLiteral("start it from the desktop again, or unset WAYLAND_SOCKET")};
    }
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    QString socket = name;
    if (!QDir::isAbsolutePath(name)) {
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return {QStringLiteral("XDG_RUNTIME_DIR is not set, so no Wayland compositor can be found"),
                QStringLiteral("start it in a desktop session or set XDG_RUNTIME_DIR")};
        socket = runtimeDir + QLatin1Char('/') + name;
    }
    if (!QFileInfo::exists(socket)) {
        QString what = QStringLiteral("no Wayland compositor at WAYLAND_DISPLAY '%1'").arg(name);
        if (socket != name)
            what += QStringLiteral(" (no socket %1)").arg(socket);
        return {what, QStringLiteral("start it in a desktop session or check WAYLAND_DISPLAY")};
    }
    if (!connectionFailed)
        return {};
    return {QStringLiteral("cannot connect to the Wayland compositor at %1 (it does not answer, or access is "
                           "refused)")
                .arg(socket),
        QStringLiteral("check WAYLAND_DISPLAY")};
}

bool StartupCheck::fail(const QString& problem)
{
    std::fprintf(stderr, "hexagram: %s\n", qPrintable(problem));
    std::fflush(stderr);
    return false;
}

// Core profiles and OpenGL ES have neither the matrix stack nor immediate
// mode, which the view draws with. A driver may also report a profile loosely;
// there the calls below set an error instead of working.
bool StartupCheck::runsFixedFunction(const QOpenGLContext& context)
{
    if (context.isOpenGLES() || context.format().profile() == QSurfaceFormat::CoreProfile)
        return false;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) { }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPopMatrix();
    glColor3f(1, 1, 1);
    return glGetError() == GL_NO_ERROR;
}
