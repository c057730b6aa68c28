// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framemeter.h: times one view's frames, from the call that asks for a
// frame to that frame being swapped to the screen.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QEventLoop;

struct FrameTiming
{
    bool swapped = false;
    double ms = 0;
    // CPU time of the whole process, llvmpipe's threads included, over the
    // same span: the work done, less sensitive than ms to other load.
    double cpuMs = 0;
    // Figure frames drawn by our code (program or floor), and swaps the view
    // signalled, from the request to the swap.
    unsigned long drawn = 0;
    int swaps = 0;
};

// The view's swap signal is connected to swapped().
class FrameMeter : public QObject
{
    Q_OBJECT

public:
    explicit FrameMeter(QObject* parent);

    // Runs the request and times it to the swap of the first frame drawn
    // after it. A slot swaps before it returns; for input posted to the
    // window the event loop runs until the frame comes.
    FrameTiming time(const std::function<void()>& request);

    void swapped();

private:
    QElapsedTimer clock;
    QEventLoop* waiting = nullptr;
    qint64 swappedAt = -1;
    qint64 cpuAtSwap = 0;
    int swaps = 0;
    unsigned long drawnBefore = 0;
};

// CPU time of the whole process so far, in nanoseconds.
qint64 processCpuNs();
// Runs the event loop for the given time.
void runEventLoop(int ms);
