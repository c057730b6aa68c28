// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// program.cpp: the whole program, from the start-up checks to the end of
// the event loop.
#include "program.h"

#include "mainwindow.h"
#include "memorycheck.h"
#include "openglcheck.h"
#include "programicon.h"
#include "screencheck.h"
#include "shrunkpainting.h"
#include "startupcheck.h"
#include "translations.h"
#include "wgl.h"
#include "windowsystemcheck.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The view's frame as the window system keeps it, with room to spare: four
// 800 x 800 buffers of four bytes a pixel, at twice the size.
constexpr qint64 frameBytes = qint64(4) * 800 * 800 * 4 * 4;

// A saved picture's bands and strips, hundreds of KiB each, are mapped and
// given back whole once freed. glibc otherwise raises its threshold for
// mapping a block once the first such block is freed, and keeps the later
// ones in the malloc arenas of the threads that drew them: the window grew by
// 60 MiB over 70 saves at mixed sizes (the benchmark's saves part measures
// it). Unless the environment sets the threshold itself.
void mapLargeBlocks()
{
#ifdef __GLIBC__
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_"))
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// The most application objects made to fit the window to its screen: the
// first measures the screen at the scale asked for, the second is scaled to
// fit it, a third only where the first scale was too far off to measure by.
constexpr int mostStarts = 3;

// The icon the program installs, drawn at the sizes taskbars and task
// switchers ask for: X11 ones read these pictures from the window
// (_NET_WM_ICON); on Wayland the desktop entry names the installed one.
QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(ProgramIcon::picture(side)));
    return icon;
}

// The command line as the program was given it: each application object
// takes Qt's own options out of the one it is made with, and keeps its
// count.
class Arguments
{
public:
    Arguments(int argc, char** argv)
        : given(argv, argv + argc + 1)
    { }

    // A fresh copy, for the next application object.
    void renew()
    {
        values = given;
        count = int(given.size()) - 1;
    }

    int count = 0;
    std::vector<char*> values;

private:
    const std::vector<char*> given;
};

} // namespace

int runProgram(int argc, char** argv, const std::function<void(MainWindow& window)>& beforeShow)
{
    // A desktop shell ties the window to its launcher and icon by the desktop
    // entry's id: on Wayland the window's app id is this name. On X11 the
    // entry's StartupWMClass names the window class, which Qt takes from the
    // application name: set here, it does not follow the name the program
    // was started by.
    QCoreApplication::setApplicationName(QStringLiteral("hexagram"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.hexagram.Hexagram"));

    mapLargeBlocks();
    // Made first, so that it hears Qt's own start-up errors.
    StartupCheck check("hexagram");
    if (!check.passes(WindowSystemCheck::whyNoWaylandLookup(argc, argv))
        || !check.passes(ScreenCheck::whyNoScale()) || !check.passes(MemoryCheck::whyNoRoom(frameBytes)))
        return 1;

    // Qt takes its scale only as the application object starts, and the
    // screen is known only once it has: where the window does not fit at the
    // scale asked for, the object is made again at the scale that fits.
    check.holdDriverMessages();
    Arguments arguments(argc, argv);
    std::optional<QApplication> app;
    for (int start = 1;; ++start) {
        arguments.renew();
        app.emplace(arguments.count, arguments.values.data());
        if (!check.passes(WindowSystemCheck::whyNoWindows()))
            return 1;
        const double factor = ScreenCheck::factorToFit(MainWindow::fixedSize);
        if (factor == 0 || start == mostStarts)
            break;
        app.reset();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 8));
    }
    if (!check.passes(ScreenCheck::whyNotOnScreen(MainWindow::fixedSize)))
        return 1;
    installToolkitTranslation(*app);
    installMessageTranslation(*app);
    QApplication::setWindowIcon(programIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() < 1)
        app->installEventFilter(new ShrunkPainting(&*app));

    // The window lives for the whole run; closing it, the last window, ends
    // the event loop. Declared after the application, it goes before it.
    auto wmain = std::make_unique<MainWindow>();
    // The view's own context, made before the window is shown, so that a
    // failure shows no window; the view would make it for its first frame.
    if (!check.passes(OpenGLCheck::whyCannotDraw(wmain->view()->context())))
        return 1;
    check.release();
    if (beforeShow)
        beforeShow(*wmain);
    wmain->show();
    return QApplication::exec();
}
