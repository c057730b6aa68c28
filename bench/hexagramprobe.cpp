// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagramprobe.cpp: the program as main.cpp starts it, with a watch on the
// view that reports the first frame on screen.
//
//   hexagram-probe           reports start-up (see startupwatch.h)
//   hexagram-probe --frames  the slider focused, reports every frame until
//                            the window is closed (see framereport.h)
#include "framereport.h"
#include "mainwindow.h"
#include "program.h"
#include "startupwatch.h"
#include "wgl.h"

#include <QSlider>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    const bool frames = argc > 1 && std::strcmp(argv[1], "--frames") == 0;
    return runProgram(argc, argv, [frames](MainWindow& window) {
        wGL* view = window.view();
        if (!frames) {
            // Owned by the view, so it goes with the window.
            auto* watch = new StartupWatch(view);
            QObject::connect(view, &wGL::frameSwapped, watch, &StartupWatch::frameSwapped);
            return;
        }
        if (auto* slider = window.findChild<QSlider*>("slider1"))
            slider->setFocus();
        auto* report = new FrameReport(
            [&window] { return window.winId(); }, [view] { return int(view->depth()); }, view);
        QObject::connect(view, &wGL::frameSwapped, report, &FrameReport::frameSwapped);
    });
}
