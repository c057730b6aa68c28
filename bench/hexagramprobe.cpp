// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagramprobe.cpp: the program as main.cpp starts it, with a watch on the
// view that reports the first frame on screen.
#include "mainwindow.h"
#include "program.h"
#include "startupwatch.h"
#include "wgl.h"

#include <QWidget>

int main(int argc, char* argv[])
{
    return runProgram(argc, argv, [](QWidget& window) {
        wGL* view = findView(window);
        // Owned by the view, so it goes with the window.
        auto* watch = new StartupWatch(view);
        QObject::connect(view, &wGL::frameSwapped, watch, &StartupWatch::frameSwapped);
    });
}
