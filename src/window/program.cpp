// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// program.cpp: the whole program, from the start-up checks to the end of
// the event loop.
#include "program.h"

#include "mainwindow.h"
#include "memorycheck.h"
#include "openglcheck.h"
#include "screencheck.h"
#include "startupcheck.h"
#include "translations.h"
#include "wgl.h"
#include "windowsystemcheck.h"

#include <QApplication>
#include <QWidget>

#include <memory>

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
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    installMessageTranslation(app);

    // The window lives for the whole run; closing it, the last window, ends
    // the event loop. Declared after the application, it goes before it.
    auto wmain = std::make_unique<MainWindow>();
    // The view's own context, made before the window is shown, so that a
    // failure shows no window; the view would make it for its first frame.
    if (!check.passes(WindowSystemCheck::whyNoWindows())
        || !check.passes(ScreenCheck::whyNotOnScreen(wmain->size()))
        || !check.passes(OpenGLCheck::whyCannotDraw(wmain->view()->context())))
        return 1;
    check.release();
    if (beforeShow)
        beforeShow(*wmain);
    wmain->show();
    return QApplication::exec();
}
