// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framemeter.cpp: frame timing on the view's swap signal.
#include "framemeter.h"

#include "framecounter.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>

// Measures the time from a request to the first swap that shows a newly drawn frame. time() resets
// the shared fields, runs the request and, if no such swap has come yet, waits in a local event
// loop that swapped() ends. Because those fields hold one measurement, requests must not overlap.
qint64 processCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

FrameMeter::FrameMeter(QObject* parent)
    : QObject(parent)
{
    clock.start();
}

// Only a swap that follows a frame drawn since the request puts the change on
// screen.
void FrameMeter::swapped()
{
    ++swaps;
    // Only the first matching swap sets the times; later ones just raise the count. A swap with no
    // new glClear before it is counted too, but the wait goes on.
    if (swappedAt < 0 && framesDrawn() > drawnBefore) {
        swappedAt = clock.nsecsElapsed();
        cpuAtSwap = processCpuNs();
        if (waiting)
            waiting->quit();
    }
}

FrameTiming FrameMeter::time(const std::function<void()>& request)
{
    constexpr int frameTimeoutMs = 10000;
    // All resets come before the request, which may draw and swap before it returns; a negative
    // swappedAt means not yet.
    swappedAt = -1;
    swaps = 0;
    drawnBefore = framesDrawn();
    const qint64 cpuStartedAt = processCpuNs();
    const qint64 startedAt = clock.nsecsElapsed();
    request();
    if (swappedAt < 0) {
        QEventLoop loop;
        waiting = &loop;
        // The loop is the timer's context object, so a timer still pending when the frame arrives
        // goes away with the loop.
        QTimer::singleShot(frameTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        waiting = nullptr;
    }
    FrameTiming timing;
    timing.swapped = swappedAt >= 0;
    timing.ms = timing.swapped ? static_cast<double>(swappedAt - startedAt) / 1e6 : 0;
    timing.cpuMs = timing.swapped ? static_cast<double>(cpuAtSwap - cpuStartedAt) / 1e6 : 0;
    timing.drawn = framesDrawn() - drawnBefore;
    timing.swaps = swaps;
    return timing;
}
