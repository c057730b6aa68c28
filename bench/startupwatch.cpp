// startupwatch.cpp: the probes' report to the benchmark.
#include "startupwatch.h"

#include "framecounter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Long enough for any frame start-up still has to come, short enough to keep
// many runs quick.
constexpr int settleMs = 500;
constexpr int giveUpMs = 120000;

// The high-water mark of the resident set, as the kernel keeps it. (A parent's
// wait4 would report at least its own peak: posix_spawn's child starts in the
// parent's memory.)
long peakRssKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace

StartupWatch::StartupWatch(QOpenGLWidget* view)
    : QObject(view)
{
    view->installEventFilter(this);
    connect(view, &QOpenGLWidget::frameSwapped, this, &StartupWatch::frameSwapped);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &StartupWatch::settled);
    timer.start(giveUpMs);
}

bool StartupWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paintEvents;
    return QObject::eventFilter(watched, event);
}

void StartupWatch::frameSwapped()
{
    if (++composed == 1) {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
    }
    timer.start(settleMs);
}

void StartupWatch::settled() const
{
    if (composed == 0) {
        std::fputs("no frame reached the screen\n", stderr);
        QCoreApplication::exit(1);
        return;
    }
    std::printf("drawn %lu composed %d paint-events %d peak-rss-kib %ld\n", framesDrawn(), composed,
        paintEvents, peakRssKiB());
    std::fflush(stdout);
    QCoreApplication::quit();
}
