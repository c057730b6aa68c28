// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// showagain.cpp: the program's window, shown, hidden once its figure is
// drawn, and shown again, for a test to watch from outside on a display of
// its own (tst_wayland, under its weston). It says "shown again" on stdout
// once it has, then runs until it is ended.
#include "mainwindow.h"
#include "wgl.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto window = std::make_unique<MainWindow>();
    wGL* view = window->view();
    if (!view)
        return 1;
    QObject::connect(view, &wGL::frameSwapped, window.get(), [&window] {
        if (window->property("shownAgain").toBool())
            return;
        window->setProperty("shownAgain", true);
        // Once the first frame's own slot has returned.
        QTimer::singleShot(0, window.get(), [&window] {
            window->hide();
            QTimer::singleShot(0, window.get(), [&window] {
                window->show();
                std::puts("shown again");
                std::fflush(stdout);
            });
        });
    });
    window->show();
    return QApplication::exec();
}
