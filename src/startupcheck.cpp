// startupcheck.cpp: tells at start-up, in one line, why a program cannot
// open its window or draw.
#include "startupcheck.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's message handler is a plain function: it reaches the check here.
StartupCheck* activeCheck = nullptr;

// The first capture of `pattern` in `text`, or a null string.
QString captured(const QString& text, const char* pattern)
{
    return QRegularExpression(QLatin1String(pattern)).match(text).captured(1);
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
    const QString integration = qEnvironmentVariable("QT_XCB_GL_INTEGRATION");
    if (!context && !integration.isEmpty())
        return refuse(QStringLiteral("cannot draw: no OpenGL context can be made on this display with "
                                     "QT_XCB_GL_INTEGRATION=%1; unset it")
                          .arg(integration));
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
    if (said.contains(QLatin1String("could not connect to display"))) {
        const QString display = captured(said, "could not connect to display ([^\\n]*)");
        if (display.isEmpty())
            return QStringLiteral("cannot open a window: no display (DISPLAY is not set); start it in a "
                                  "desktop session or set DISPLAY");
        return QStringLiteral("cannot open a window: cannot connect to the X display '%1' (no X server "
                              "there, or access refused); check DISPLAY or -display")
            .arg(display);
    }
    if (said.contains(QLatin1String("Failed to create wl_display")))
        return QStringLiteral("cannot open a window: cannot connect to the Wayland display '%1' (no "
                              "compositor there); check WAYLAND_DISPLAY, or use X11 with -platform xcb")
            .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
    if (const QString platform = captured(said, "Qt platform plugin \"([^\"]*)\""); !platform.isEmpty())
        return QStringLiteral("cannot open a window: Qt's '%1' platform cannot start here; choose another "
                              "with -platform (xcb for X11, wayland for Wayland), or set QT_DEBUG_PLUGINS=1 "
                              "to see why")
            .arg(platform);
    return QStringLiteral("cannot start: ") + fatalText.section(QLatin1Char('\n'), 0, 0);
}
