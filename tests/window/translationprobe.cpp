// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// translationprobe.cpp: the whole program, as it starts, which prints on
// stdout what its window would say of a full disk and of a file it cannot
// write, then closes its window: for tst_messages, which installs no
// translation of its own into it.
#include "mainwindow.h"
#include "program.h"
#include "systemerror.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>

int main(int argc, char* argv[])
{
    return runProgram(argc, argv, [](MainWindow& window) {
        const QString line = QCoreApplication::translate("PictureFile", "cannot write '%1': %2")
                                 .arg(QStringLiteral("star.png"), systemError(ENOSPC));
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QWidget::close);
    });
}
