// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// saveprobe.cpp: the program, run as main.cpp runs it, saving its picture
// again and again at mixed sizes as its save does once the dialogs are
// answered, with the resident memory after each save on standard output.
//   save-probe [SAVES] [FOLDER]
#include "exportpicture.h"
#include "mainwindow.h"
#include "pictureformat.h"
#include "program.h"
#include "wgl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The resident set now, in MiB, as the kernel counts it.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024;
    return 0;
}

// The sizes the window's save offers, small to the largest, each aliased
// and smooth in turn; then the program quits.
void save(const wGL* view, int saves, const QString& folder)
{
    constexpr std::array<int, 7> sides = {16, 333, 800, 1920, 2048, 4096, 8192};
    const QString path = folder + QStringLiteral("/save-probe.png");
    for (int i = 0; i < saves; ++i) {
        PictureOptions options = PictureOptions::square(sides[static_cast<size_t>(i) % sides.size()]);
        options.smooth = (i / sides.size()) % 2 == 1;
        const QString problem
            = exportPicture(view->parameters(), options, *formatNamed("png"), path, {}, Waiting::Never);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "save-probe: %s\n", qPrintable(problem));
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::processEvents();
        std::printf("%d %d %d %.1f\n", i + 1, options.width, options.smooth ? 1 : 0, residentMiB());
        std::fflush(stdout);
    }
    QFile::remove(path);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char* argv[])
{
    const int saves = argc > 1 ? std::atoi(argv[1]) : 70;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    int qtArgc = 1;
    return runProgram(qtArgc, argv, [&](MainWindow& window) {
        wGL* view = window.view();
        view->setParameters({7, true, true, QColor(38, 75, 135)});
        // Once the window is on screen and the event loop runs.
        QObject::connect(
            view, &wGL::frameSwapped, &window,
            [view, saves, folder] { QTimer::singleShot(0, view, [=] { save(view, saves, folder); }); },
            Qt::SingleShotConnection);
    });
}
