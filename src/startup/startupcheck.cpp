// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupcheck.cpp: tells at start-up, in one line, why a program cannot
// open its window or draw.
#include "startupcheck.h"

#include "memorylimit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pthread.h>
#include <unistd.h>

namespace {

// Qt's message handler is a plain function: it reaches the check here.
StartupCheck* activeCheck = nullptr;
// Where Qt's messages go once start-up went well, and the program's name
// for the line that says the Wayland connection broke.
QtMessageHandler releasedHandler = nullptr;
QByteArray releasedProgram;
std::atomic_flag connectionLost = ATOMIC_FLAG_INIT;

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

// Whether `text` reads, as Qt reads it, as a factor a window can be scaled by.
bool isScaleFactor(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0;
}

void* doNothing(void* /*unused*/)
{
    return nullptr;
}

// Why a thread cannot start, or a null string.
QString whyNoThread()
{
    pthread_t thread {};
    if (const int error = pthread_create(&thread, nullptr, &doNothing, nullptr); error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    pthread_join(thread, nullptr);
    return {};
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
    releasedHandler = previousHandler;
    releasedProgram = program.toLocal8Bit();
    qInstallMessageHandler(&StartupCheck::watchConnection);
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

bool StartupCheck::hasRoomFor(qint64 frameBytes) const
{
    if (const QString problem = MemoryLimit().fit(frameBytes); !problem.isEmpty())
        return refuse(problem);
    if (const QString why = whyNoThread(); !why.isNull())
        return refuse(QStringLiteral("cannot start: no thread can be started (%1); raise the limit on its "
                                     "memory (ulimit -v) or on processes (ulimit -u)")
                          .arg(why));
    return true;
}

bool StartupCheck::hasUsableScale() const
{
    for (const char* setting : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (const QString problem = badScale(setting); !problem.isEmpty())
            return refuse(problem);
    }
    return true;
}

// What is wrong with the factors in `setting`, or a null string. One
// factor, or one a screen: "1.5;2" or "HDMI-1=1.5;DP-1=2". An empty setting
// is no setting, as for Qt.
QString StartupCheck::badScale(const char* setting)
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

bool StartupCheck::fitsOnScreen(QSize size) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    const qreal scale = screen->devicePixelRatio();
    const QString scaled = QStringLiteral("cannot open a window: scaled by %1, the %2 x %3 window ")
                               .arg(scale)
                               .arg(size.width())
                               .arg(size.height());
    // Under half a pixel either way rounds to none.
    if (std::min(size.width(), size.height()) * scale < 0.5)
        return refuse(scaled
            + QStringLiteral(
                "has no pixels; give QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS a larger factor"));
    // Read only now: at a scale that small the screen's size overflows.
    const QSize room = screen->geometry().size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return true;
    return refuse(scaled
        + QStringLiteral("does not fit on the screen (%1 x %2 at that scale); give QT_SCALE_FACTOR or "
                         "QT_SCREEN_SCALE_FACTORS a smaller factor")
              .arg(room.width())
              .arg(room.height()));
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

// One line, whatever the settings the problem quotes hold.
bool StartupCheck::refuse(const QString& problem) const
{
    QString line;
    for (const QChar c : problem)
        line += c.category() == QChar::Other_Control
            ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
            : QString(c);
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(line));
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

// Qt's Wayland platform says "The Wayland connection broke. Did the Wayland
// compositor die?" or "The Wayland connection experienced a fatal error",
// then ends the program; its event thread and the main thread may both find
// the connection broken at once. The first to get here says so; any other
// waits for the end.
void StartupCheck::watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(QLatin1String("The Wayland connection "))) {
        if (releasedHandler)
            releasedHandler(type, context, text);
        else
            qt_message_output(type, context, text);
        return;
    }
    if (connectionLost.test_and_set()) {
        for (;;)
            pause();
    }
    const QString why = text.contains(QLatin1String("broke"))
        ? QStringLiteral("the connection broke; did the compositor end?")
        : text.section(QLatin1String("error: "), 1);
    std::fprintf(stderr, "%s: lost the Wayland display: %s\n", releasedProgram.constData(), qPrintable(why));
    std::fflush(stderr);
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
