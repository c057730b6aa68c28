// framemeter.cpp: frame timing on the view's frameSwapped signal.
#include "framemeter.h"

#include "framecounter.h"

#include <QEventLoop>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWindow>

#include <ctime>

namespace {

constexpr int frameTimeoutMs = 10000;

qint64 processCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

FrameMeter::FrameMeter(QOpenGLWidget* view)
    : QObject(view)
    , view(view)
{
    clock.start();
    connect(view, &QOpenGLWidget::frameSwapped, this, &FrameMeter::frameSwapped);
}

// Only a swap that follows a frame drawn since the request puts the change on
// screen: a button's own repaint may be composed and swapped before it.
void FrameMeter::frameSwapped()
{
    if (swappedAt < 0 && framesDrawn() > drawnBefore) {
        swappedAt = clock.nsecsElapsed();
        cpuAtSwap = processCpuNs();
    }
    ++composed;
}

void FrameMeter::begin()
{
    swappedAt = -1;
    composed = 0;
    drawnBefore = framesDrawn();
}

FrameTiming FrameMeter::end(qint64 startedAt, qint64 cpuStartedAt) const
{
    FrameTiming timing;
    timing.swapped = swappedAt >= 0;
    timing.ms = timing.swapped ? static_cast<double>(swappedAt - startedAt) / 1e6 : 0;
    timing.cpuMs = timing.swapped ? static_cast<double>(cpuAtSwap - cpuStartedAt) / 1e6 : 0;
    timing.drawn = framesDrawn() - drawnBefore;
    timing.composed = composed;
    return timing;
}

FrameTiming FrameMeter::time(const std::function<void()>& request)
{
    begin();
    const qint64 cpuStartedAt = processCpuNs();
    const qint64 startedAt = clock.nsecsElapsed();
    request();
    if (swappedAt < 0) {
        QEventLoop loop;
        const auto done = connect(view, &QOpenGLWidget::frameSwapped, &loop, [&] {
            if (swappedAt >= 0)
                loop.quit();
        });
        QTimer::singleShot(frameTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(done);
    }
    return end(startedAt, cpuStartedAt);
}

FrameTiming FrameMeter::idle(int ms)
{
    begin();
    runEventLoop(ms);
    FrameTiming timing = end(clock.nsecsElapsed(), processCpuNs());
    timing.ms = ms;
    return timing;
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool showAndSettle(QWidget* window)
{
    window->show();
    for (int waited = 0; !(window->windowHandle() && window->windowHandle()->isExposed()); waited += 5) {
        if (waited > frameTimeoutMs)
            return false;
        runEventLoop(5);
    }
    runEventLoop(50);
    return true;
}
