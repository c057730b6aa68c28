// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of how the program starts: where it cannot open its window or draw,
// it says so in one line and exits 1; elsewhere it opens, draws, and ends
// with status 0 when its window is closed.
//
// Each case starts the real program as a child, in an environment made for
// that case on top of this test's own X display.
#include "childprocess.h"
#include "virtualx.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb's replies are malloc()ed.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct ProgramWindow
{
    xcb_window_t id = 0;
    QRect geometry;
};

// A display number no X server on this machine can answer to while the test
// runs: its abstract socket, where an X server listens first, is bound here
// and never listened on, so that a connection to it is refused, and no
// server can take the number; nor is there a socket file for it. Other
// builds on the machine, in chroots that share its network namespace too,
// then take other numbers.
class UnusedDisplay
{
public:
    UnusedDisplay()
    {
        for (int n = 987; n < 987 + 1000 && name.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(n);
            std::memcpy(address.sun_path + 1, path.constData(), std::size_t(path.size()));
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(path.size()));
            if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                held = fd;
                name = QStringLiteral(":%1").arg(n);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~UnusedDisplay()
    {
        if (held >= 0)
            ::close(held);
    }
    UnusedDisplay(const UnusedDisplay&) = delete;
    UnusedDisplay& operator=(const UnusedDisplay&) = delete;

    QString name;

private:
    int held = -1;
};

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void opensDrawsAndCloses_data();
    void opensDrawsAndCloses();
    void theWindowFitsTheScreen_data();
    void theWindowFitsTheScreen();
    void memoryLimit_data();
    void memoryLimit();
    void memoryLimitFigures_data();
    void memoryLimitFigures();
    void theXServerGoesAway();
    void noSessionBusIsStarted();

private:
    QString expand(QString text) const;
    QProcessEnvironment environment(const QStringList& settings) const;
    void start(QProcess& program, const QStringList& settings, const QStringList& arguments,
        qint64 memoryLimit = 0) const;
    void verifyOpensDrawsAndCloses(QProcess& program, const QString& qtSays) const;
    ProgramWindow findWindow(xcb_connection_t* on = nullptr) const;
    ProgramWindow findWindowBelow(
        xcb_connection_t* c, xcb_window_t root, xcb_window_t parent, int levels) const;
    bool isProgramWindow(xcb_connection_t* c, xcb_window_t window) const;
    void askToClose(xcb_window_t window) const;
    xcb_atom_t atom(const char* name) const;

    QString ownDisplay;
    UnusedDisplay deadDisplay;
    QTemporaryDir runtimeDir;
    // This test's own connection, to find and close the program's window.
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x {nullptr, xcb_disconnect};
    bool mesa = false;
};

namespace {

bool hasWaylandPlatform()
{
    const QStringList dirs = QCoreApplication::libraryPaths();
    return std::any_of(dirs.begin(), dirs.end(), [](const QString& dir) {
        return !QDir(dir + QStringLiteral("/platforms"))
                    .entryList({QStringLiteral("libqwayland-*.so")})
                    .isEmpty();
    });
}

bool runsOnMesa()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return false;
    const auto* version = reinterpret_cast<const char*>(context.functions()->glGetString(GL_VERSION));
    return version && QByteArray(version).contains("Mesa");
}

} // namespace

void tst_Startup::initTestCase()
{
    ownDisplay = qEnvironmentVariable("DISPLAY");
    QVERIFY2(!ownDisplay.isEmpty(), "the test needs an X display");
    QVERIFY2(!deadDisplay.name.isEmpty(), "no display number could be held unused");
    QVERIFY(runtimeDir.isValid());
    QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    x.reset(xcb_connect(qPrintable(ownDisplay), nullptr));
    QVERIFY(!xcb_connection_has_error(x.get()));
    mesa = runsOnMesa();
    QVERIFY(QFile::exists(QStringLiteral(HEXAGRAM_BINARY)));
}

// "$DISPLAY" is this test's display, "$DEAD" one where no server is,
// "$RUNTIME" a session's private runtime directory.
QString tst_Startup::expand(QString text) const
{
    return text.replace(QLatin1String("$DISPLAY"), ownDisplay)
        .replace(QLatin1String("$DEAD"), deadDisplay.name)
        .replace(QLatin1String("$RUNTIME"), runtimeDir.path());
}

// Only what any process needs, and the sanitizers' settings when the test
// runs under them; the case adds the rest.
QProcessEnvironment tst_Startup::environment(const QStringList& settings) const
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const char* name : {"PATH", "HOME", "XDG_RUNTIME_DIR", "XAUTHORITY", "LD_PRELOAD", "ASAN_OPTIONS",
             "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    }
    for (const QString& setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), expand(setting.section(QLatin1Char('='), 1)));
    return env;
}

// `memoryLimit`, where not 0, limits the program's address space to so many
// mebibytes.
void tst_Startup::start(
    QProcess& program, const QStringList& settings, const QStringList& arguments, qint64 memoryLimit) const
{
    QStringList args;
    for (const QString& argument : arguments)
        args << expand(argument);
    program.setProcessEnvironment(environment(settings));
    if (memoryLimit > 0)
        limitAddressSpace(program, memoryLimit);
    program.start(QStringLiteral(HEXAGRAM_BINARY), args);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

void tst_Startup::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("needsMesa");

    QTest::newRow("no display at all")
        << QStringList() << QStringList() << "cannot open a window: no display (DISPLAY is not set)"
        << "set DISPLAY" << false;
    QTest::newRow("DISPLAY names no server")
        << QStringList {"DISPLAY=$DEAD"} << QStringList()
        << "cannot open a window: cannot connect to the X display '$DEAD'"
        << "check DISPLAY" << false;
    QTest::newRow("-display names no server, DISPLAY is good")
        << QStringList {"DISPLAY=$DISPLAY"} << QStringList {"-display", "$DEAD"}
        << "cannot open a window: cannot connect to the X display '$DEAD'"
        << "-display" << false;
    QTest::newRow("no such platform")
        << QStringList {"DISPLAY=$DISPLAY"} << QStringList {"-platform", "nosuch"}
        << "cannot open a window: Qt's 'nosuch' platform cannot start"
        << "-platform" << false;
    QTest::newRow("QT_QPA_PLATFORM without OpenGL")
        << QStringList {"QT_QPA_PLATFORM=minimal"} << QStringList()
        << "cannot draw: Qt's 'minimal' platform gives no OpenGL"
        << "-platform xcb" << false;
    // Offscreen reaches OpenGL through the X display, but cannot show the view.
    QTest::newRow("-platform offscreen beside an X display")
        << QStringList {"DISPLAY=$DISPLAY"} << QStringList {"-platform", "offscreen"}
        << "cannot draw: Qt's 'offscreen' platform"
        << "-platform xcb" << false;
    QTest::newRow("X server, no OpenGL context")
        << QStringList {"DISPLAY=$DISPLAY", "QT_XCB_GL_INTEGRATION=none"} << QStringList()
        << "cannot draw: no OpenGL context can be made on this display"
        << "unset it" << false;
    // Mesa says so itself, in two lines of its own, past Qt.
    QTest::newRow("X server, no OpenGL driver")
        << QStringList {"DISPLAY=$DISPLAY", "LIBGL_DRIVERS_PATH=/nonexistent"} << QStringList()
        << "cannot draw: no OpenGL context can be made on this display"
        << "libgl1-mesa-dri" << true;
    QTest::newRow("X server, core profile only")
        << QStringList {"DISPLAY=$DISPLAY", "MESA_GL_VERSION_OVERRIDE=3.2FC"} << QStringList()
        << "cannot draw: the OpenGL context (OpenGL 3.2 core profile) has no fixed-function pipeline"
        << "compatibility profile" << true;
    // A scale factor Qt would take, and then show no window, or one too
    // large for the X server to draw.
    QTest::newRow("QT_SCALE_FACTOR zero")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=0"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds '0', which is not a positive number"
        << "1.5" << false;
    QTest::newRow("QT_SCALE_FACTOR negative")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=-1"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds '-1'"
        << "unset it" << false;
    QTest::newRow("QT_SCALE_FACTOR not a number")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=nan"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds 'nan'"
        << "unset it" << false;
    QTest::newRow("QT_SCALE_FACTOR endless")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=inf"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds 'inf'"
        << "unset it" << false;
    QTest::newRow("QT_SCALE_FACTOR a word")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=big"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds 'big'"
        << "unset it" << false;
    QTest::newRow("QT_SCALE_FACTOR with a newline: quoted on one line")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=big\n"} << QStringList()
        << "cannot open a window: QT_SCALE_FACTOR holds 'big\\x0a'"
        << "unset it" << false;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS, one screen's factor zero")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCREEN_SCALE_FACTORS=1;screen=0"} << QStringList()
        << "cannot open a window: QT_SCREEN_SCALE_FACTORS holds '0'"
        << "unset it" << false;
    // Texts at a third of their size cannot be read, on a screen of any size.
    QTest::newRow("QT_SCALE_FACTOR below half")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=0.3"} << QStringList()
        << "cannot open a window: scaled by 0.3, the 1000 x 800 window is too small to read"
        << "a factor of 0.5 or more" << false;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS below half")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCREEN_SCALE_FACTORS=0.4"} << QStringList()
        << "cannot open a window: scaled by 0.4"
        << "a factor of 0.5 or more" << false;
    QTest::newRow("QT_SCALE_FACTOR so small the window has no pixels")
        << QStringList {"DISPLAY=$DISPLAY", "QT_SCALE_FACTOR=1e-9"} << QStringList()
        << "cannot open a window: scaled by 1e-09, the 1000 x 800 window is too small to read"
        << "a factor of 0.5 or more" << false;
    QTest::newRow("Wayland, no compositor at WAYLAND_DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=hexagram-nosuch",
               "XDG_RUNTIME_DIR=$RUNTIME"}
        << QStringList() << "cannot open a window: cannot connect to the Wayland display 'hexagram-nosuch'"
        << "WAYLAND_DISPLAY" << false;
}

void tst_Startup::failsWithOneLine()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(QString, advice);
    QFETCH(bool, needsMesa);
    if (needsMesa && !mesa)
        QSKIP("only Mesa can be told to give a core-profile context");
    if (settings.contains("QT_QPA_PLATFORM=wayland") && !hasWaylandPlatform())
        QSKIP("Qt's Wayland platform is not installed (qt6-wayland)");

    QProcess program;
    start(program, settings, arguments);
    verifyFailsWithOneLine(program, QLatin1String("hexagram: ") + expand(problem), advice);
}

void tst_Startup::opensDrawsAndCloses_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qtSays");

    QTest::newRow("on DISPLAY") << QStringList {"DISPLAY=$DISPLAY"} << QStringList() << QString();
    QTest::newRow("-platform xcb -display, no DISPLAY")
        << QStringList() << QStringList {"-platform", "xcb", "-display", "$DISPLAY"} << QString();
    QTest::newRow("-style Fusion") << QStringList {"DISPLAY=$DISPLAY"} << QStringList {"-style", "Fusion"}
                                   << QString();
    // Qt warns of the first platform and starts the second: held back while
    // the program starts, its warning still reaches stderr.
    QTest::newRow("a platform list whose first is missing") << QStringList {"DISPLAY=$DISPLAY",
        "QT_QPA_PLATFORM=nosuch;xcb"} << QStringList() << "Could not find the Qt platform plugin \"nosuch\"";
}

// The program's window as X has it: mapped, of class "hexagram", 1000 x 800,
// with its place on the screen. Under Xvfb top-level windows are the root's
// children; a window manager puts each in a frame, one or two levels down.
// On this test's display, or on the display `on` is connected to.
ProgramWindow tst_Startup::findWindow(xcb_connection_t* on) const
{
    xcb_connection_t* c = on ? on : x.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return findWindowBelow(c, root, root, 3);
}

ProgramWindow tst_Startup::findWindowBelow(
    xcb_connection_t* c, xcb_window_t root, xcb_window_t parent, int levels) const
{
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t w = children[i];
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (isProgramWindow(c, w)) {
            const Reply<xcb_translate_coordinates_reply_t> origin(
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
            if (origin)
                return {w, QRect(origin->dst_x, origin->dst_y, 1000, 800)};
        }
        if (levels > 1) {
            if (const ProgramWindow found = findWindowBelow(c, root, w, levels - 1); found.id)
                return found;
        }
    }
    return {};
}

bool tst_Startup::isProgramWindow(xcb_connection_t* c, xcb_window_t window) const
{
    const Reply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!wmClass)
        return false;
    const QByteArray names(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
        xcb_get_property_value_length(wmClass.get()));
    if (names.split('\0').value(0) != "hexagram")
        return false;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return geometry && geometry->width == 1000 && geometry->height == 800;
}

// Asks the window to close as a window manager does when its close button is
// clicked.
void tst_Startup::askToClose(xcb_window_t window) const
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(x.get());
}

xcb_atom_t tst_Startup::atom(const char* name) const
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x.get(), xcb_intern_atom(x.get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void tst_Startup::opensDrawsAndCloses()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, qtSays);

    QProcess program;
    start(program, settings, arguments);
    verifyOpensDrawsAndCloses(program, qtSays);
}

void tst_Startup::theWindowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen"); // of an X server of the case's own
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("fits");

    // Too small for the window and its frame at its own size: shown smaller.
    QTest::newRow("1000 x 800: the window's size") << QSize(1000, 800) << QStringList() << true;
    QTest::newRow("999 x 800: a pixel too narrow") << QSize(999, 800) << QStringList() << true;
    QTest::newRow("1000 x 799: a pixel too low") << QSize(1000, 799) << QStringList() << true;
    // A factor that makes it larger than the screen is brought down.
    QTest::newRow("QT_SCALE_FACTOR 100") << QSize(1280, 1024) << QStringList {"QT_SCALE_FACTOR=100"} << true;
    QTest::newRow("QT_SCALE_FACTOR 1e9, the screen's size lost in Qt's pixels")
        << QSize(1280, 1024) << QStringList {"QT_SCALE_FACTOR=1e9"} << true;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 100")
        << QSize(1280, 1024) << QStringList {"QT_SCREEN_SCALE_FACTORS=100"} << true;
    // Only below half its size would it fit.
    QTest::newRow("640 x 400: too small to read") << QSize(640, 400) << QStringList() << false;
}

// The window opens on a screen too small for it, scaled down, and refuses,
// in one line, one where it would be too small to read.
void tst_Startup::theWindowFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QStringList, settings);
    QFETCH(bool, fits);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (xvfb)");

    VirtualX server;
    const QString error = server.start(screen);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> own {
        xcb_connect(qPrintable(server.display), nullptr), xcb_disconnect};
    QVERIFY2(!xcb_connection_has_error(own.get()), "Xvfb took no connection");

    QProcess program;
    start(program, settings + QStringList {QStringLiteral("DISPLAY=") + server.display}, {});
    if (!fits) {
        verifyFailsWithOneLine(program,
            QStringLiteral(
                "hexagram: cannot open a window: the screen's work area, %1 x %2, is too small for "
                "the 1000 x 800 window at a size that can be read")
                .arg(screen.width())
                .arg(screen.height()),
            "larger screen");
        return;
    }
    // The only client of this server: any window it shows is the program's.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(own.get())).data->root;
    QSize shown;
    for (QDeadlineTimer deadline(20000); shown.isEmpty() && !deadline.hasExpired(); QTest::qWait(100)) {
        if (program.state() != QProcess::Running)
            break;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(own.get(), xcb_query_tree(own.get(), root), nullptr));
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                own.get(), xcb_get_window_attributes(own.get(), children[i]), nullptr));
            const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(own.get(), xcb_get_geometry(own.get(), children[i]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry
                && geometry->width > 100)
                shown = QSize(geometry->width, geometry->height);
        }
    }
    const QByteArray errors = program.readAllStandardError();
    stop(program);
    QVERIFY2(!shown.isEmpty(),
        qPrintable(QStringLiteral("the program showed no window on the screen within 20 s; stderr was:\n")
            + errors));
    QVERIFY2(shown.width() <= screen.width() && shown.height() <= screen.height(),
        qPrintable(QStringLiteral("the window is %1 x %2").arg(shown.width()).arg(shown.height())));
}

void tst_Startup::memoryLimit_data()
{
    QTest::addColumn<qint64>("mebibytes");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("opens");

    // Below what the OpenGL driver maps, the program tells before it loads
    // the driver, which would blame a missing one, or starts a thread, which
    // would leave it waiting for ever.
    QTest::newRow("100 MiB: too little") << qint64(100) << QStringList() << false;
    QTest::newRow("150 MiB: too little") << qint64(150) << QStringList() << false;
    QTest::newRow("300 MiB: too little") << qint64(300) << QStringList() << false;
    // The driver's threads are fitted to the limit, however many cores.
    QTest::newRow("600 MiB: opens") << qint64(600) << QStringList() << true;
    QTest::newRow("1 GiB: opens") << qint64(1024) << QStringList() << true;
    QTest::newRow("2 GiB: opens") << qint64(2048) << QStringList() << true;
    QTest::newRow("4 GiB: opens") << qint64(4096) << QStringList() << true;
    QTest::newRow("600 MiB, but LP_NUM_THREADS asks for more than fit")
        << qint64(600) << QStringList {"LP_NUM_THREADS=32"} << false;
}

void tst_Startup::memoryLimit()
{
    QFETCH(qint64, mebibytes);
    QFETCH(QStringList, settings);
    QFETCH(bool, opens);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer maps terabytes of shadow memory: no limit on the address space leaves it room");
#endif
    if (!mesa)
        QSKIP("what the OpenGL driver needs is measured with Mesa's");

    QProcess program;
    start(program, settings + QStringList {"DISPLAY=$DISPLAY"}, {}, mebibytes);
    if (opens)
        verifyOpensDrawsAndCloses(program, QString());
    else
        verifyFailsWithOneLine(program,
            QStringLiteral("hexagram: cannot start: its address space is limited to %1 MiB").arg(mebibytes),
            "raise the limit");
}

void tst_Startup::memoryLimitFigures_data()
{
    QTest::addColumn<qint64>("limitKiB"); // ulimit -v
    QTest::addColumn<qint64>("stackKiB"); // ulimit -s; 0 for unlimited
    QTest::addColumn<int>("threads"); // LP_NUM_THREADS

    // Each limit is far too little for the driver, so that the message
    // comes; they sit on either side of a whole mebibyte, and none is a
    // whole number of thousands of KiB.
    QTest::newRow("200 MiB exactly, 8 MiB stacks, 4 threads") << qint64(200 * 1024) << qint64(8192) << 4;
    QTest::newRow("a KiB over 200 MiB, 8 MiB stacks, 1 thread")
        << qint64(200 * 1024 + 1) << qint64(8192) << 1;
    QTest::newRow("a KiB short of 201 MiB, 3 MiB stacks, 5 threads")
        << qint64(201 * 1024 - 1) << qint64(3072) << 5;
    QTest::newRow("250000 KiB, stacks unlimited (32 MiB each), 2 threads")
        << qint64(250000) << qint64(0) << 2;
    QTest::newRow("300 MiB less a KiB, 1500 KiB stacks, 3 threads")
        << qint64(300 * 1024 - 1) << qint64(1500) << 3;
}

// The message's figures, against the test's own sums: the limit in MiB,
// rounded up, and as ulimit -v gave it, in KiB; what is needed grows by
// two stacks for each of the driver's threads (one of its own, one for
// compute shaders) over the same start without threads.
void tst_Startup::memoryLimitFigures()
{
    QFETCH(qint64, limitKiB);
    QFETCH(qint64, stackKiB);
    QFETCH(int, threads);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer maps terabytes of shadow memory: no limit on the address space leaves it room");
#endif
    constexpr qint64 mebibyte = qint64(1024) * 1024;
    // glibc gives each thread a stack of the stack limit, 32 MiB where
    // that is unlimited.
    const qint64 stackBytes = stackKiB > 0 ? stackKiB * 1024 : 32 * mebibyte;
    static const QRegularExpression figures(QStringLiteral(
        R"(^hexagram: cannot start: its address space is limited to (\d+) MiB \(ulimit -v (\d+)\), and the )"
        R"(OpenGL driver with a frame needs about (\d+) MiB; raise the limit$)"));

    std::array<qint64, 2> needed {};
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.setProcessEnvironment(environment(
            {"DISPLAY=$DISPLAY", QStringLiteral("LP_NUM_THREADS=%1").arg(run == 0 ? 0 : threads)}));
        program.setChildProcessModifier([limitKiB, stackKiB] {
            const rlimit space {static_cast<rlim_t>(limitKiB) * 1024, static_cast<rlim_t>(limitKiB) * 1024};
            setrlimit(RLIMIT_AS, &space);
            const rlim_t stack = stackKiB > 0 ? static_cast<rlim_t>(stackKiB) * 1024 : RLIM_INFINITY;
            const rlimit stackLimit {stack, stack};
            setrlimit(RLIMIT_STACK, &stackLimit);
        });
        program.start(QStringLiteral(HEXAGRAM_BINARY), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QVERIFY2(endsWithin(program, 10000), "the program did not give up within 10 s");
        QCOMPARE(program.exitCode(), 1);
        const QString line = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
        const QRegularExpressionMatch match = figures.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QCOMPARE(match.captured(1).toLongLong(), (limitKiB + 1023) / 1024);
        QCOMPARE(match.captured(2).toLongLong(), limitKiB);
        needed[run] = match.captured(3).toLongLong();
    }
    // Each figure is rounded up to a MiB on its own: within one of the sum.
    const qint64 grown = needed[1] * mebibyte - needed[0] * mebibyte;
    const qint64 stacks = qint64(threads) * 2 * stackBytes;
    QVERIFY2(grown > stacks - mebibyte && grown < stacks + mebibyte,
        qPrintable(QStringLiteral("LP_NUM_THREADS=%1 needs %2 MiB more than 0; the stacks are %3 MiB")
                       .arg(threads)
                       .arg(needed[1] - needed[0])
                       .arg(double(stacks) / mebibyte)));
}

// An X server of the test's own, which picks its own display number, goes
// away under the running program: one line of the program's, status 1.
void tst_Startup::theXServerGoesAway()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps.sh --test installs it)");
    auto server = std::make_unique<VirtualX>();
    const QString error = server->start(QSize(1280, 1024));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString display = server->display;
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> own(
        xcb_connect(qPrintable(display), nullptr), xcb_disconnect);
    QVERIFY(!xcb_connection_has_error(own.get()));

    QProcess program;
    start(program, {"DISPLAY=" + display}, {});
    const auto programGuard = qScopeGuard([&program] { stop(program); });
    ProgramWindow window;
    for (QDeadlineTimer deadline(20000); !window.id && !deadline.hasExpired(); QTest::qWait(100)) {
        if (program.state() != QProcess::Running)
            break;
        window = findWindow(own.get());
    }
    QVERIFY2(window.id, program.readAllStandardError().constData());
    server.reset();
    verifyFailsWithOneLine(
        program, QStringLiteral("hexagram: lost the connection to the X display ") + display, display);
}

// Where no session bus runs and dbus-x11 is installed, libdbus would start
// a bus for the program through dbus-launch, which outlives it and writes
// into the home. The program opens, draws and ends; then no process that
// has the case's mark in its environment, as a bus started on its behalf
// would, is left, and the home is as it was.
void tst_Startup::noSessionBusIsStarted()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty())
        QSKIP("dbus-launch is not installed (scripts/install-deps.sh --test installs dbus-x11)");
    QTemporaryDir home, runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString mark = QStringLiteral("HEXAGRAM_TEST_MARK=%1").arg(QCoreApplication::applicationPid());
    QProcess program;
    // environment() hands on no DBUS_SESSION_BUS_ADDRESS.
    start(
        program, {"DISPLAY=$DISPLAY", "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + runtime.path(), mark}, {});
    verifyOpensDrawsAndCloses(program, QString());

    QStringList left;
    for (const QString& pid :
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark.toUtf8()))
            continue;
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
        left << pid + QLatin1Char(' ')
                + QString::fromLocal8Bit(
                    name.open(QIODevice::ReadOnly) ? name.readAll().trimmed() : QByteArray());
        // Started on this case's behalf: it goes with it.
        ::kill(pid.toInt(), SIGTERM);
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left running: ") + left.join(QStringLiteral(", "))));
    const QStringList inHome
        = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(
        inHome.isEmpty(), qPrintable(QStringLiteral("in the home: ") + inHome.join(QStringLiteral(", "))));
}

void tst_Startup::verifyOpensDrawsAndCloses(QProcess& program, const QString& qtSays) const
{
    const auto errors = [&program] {
        return QStringLiteral("; stderr was:\n") + QString::fromLocal8Bit(program.readAllStandardError());
    };
    // The program shows its window within a second or two, even in the
    // sanitizers' build on a busy machine, and draws its first frame at
    // once: the bounds leave room to spare, and a fault still fails the case
    // within seconds.
    ProgramWindow window;
    for (QDeadlineTimer deadline(20000); !window.id && !deadline.hasExpired(); QTest::qWait(100)) {
        if (program.state() != QProcess::Running)
            break;
        window = findWindow();
    }
    if (!window.id) {
        const bool ended = program.state() != QProcess::Running;
        stop(program);
        QFAIL(qPrintable((ended ? QStringLiteral("the program ended before its window was on screen")
                                : QStringLiteral("no window of the program was on screen within 20 s"))
            + errors()));
    }
    // Up means the window shows the first figure: the base of the white
    // triangle lit (row 515 or 516 of the view), its centre black.
    bool drawn = false;
    for (QDeadlineTimer deadline(5000); !drawn && !deadline.hasExpired(); QTest::qWait(100)) {
        const QImage image = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, window.geometry.x(), window.geometry.y(), 800, 800)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        drawn = (qGray(image.pixel(400, 515)) > 0 || qGray(image.pixel(400, 516)) > 0)
            && image.pixel(400, 400) == qRgb(0, 0, 0);
    }
    askToClose(window.id);
    if (!endsWithin(program, 10000)) {
        stop(program);
        QFAIL(qPrintable(QStringLiteral("the program did not end within 10 s of being asked to close%1")
                             .arg(drawn ? QString() : QStringLiteral(", nor did its window show the figure"))
            + errors()));
    }
    const QString stderrText = errors();
    QVERIFY2(drawn,
        qPrintable(QStringLiteral("the window was on screen, but showed no figure within 5 s") + stderrText));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0,
        qPrintable(QStringLiteral("exit code %1").arg(program.exitCode()) + stderrText));
    QVERIFY2(stderrText.contains(qtSays), qPrintable(stderrText));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
