// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framereport.h: lets a probe driven by real key presses tell the benchmark,
// through its standard output, about every frame it swaps.
#pragma once

#include <QObject>

#include <functional>

// A view's swap signal is connected to frameSwapped(). At the first swap
// prints "window <X window id of the top-level window>", then at every swap
// "frame <depth> <ns from the frame's glClear to the swap's return>
// <figure frames drawn since the last report> <the glClear's time on the
// monotonic clock, in ns>", the last for lining frames up with a profile.
class FrameReport : public QObject
{
    Q_OBJECT

public:
    FrameReport(std::function<quintptr()> windowId, std::function<int()> depth, QObject* parent);

    void frameSwapped();

private:
    std::function<quintptr()> windowId;
    std::function<int()> depth;
    bool announced = false;
    unsigned long drawnBefore = 0;
};
