// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framereport.cpp: one line a frame, flushed at once, so that the benchmark
// reads it while the probe waits for the next key.
#include "framereport.h"

#include "framecounter.h"

#include <cstdio>
#include <utility>

FrameReport::FrameReport(std::function<quintptr()> windowId, std::function<int()> depth, QObject* parent)
    : QObject(parent)
    , windowId(std::move(windowId))
    , depth(std::move(depth))
{ }

void FrameReport::frameSwapped()
{
    // Taken first: the printing is no part of the frame.
    const long long spanNs = nowNs() - lastClearNs();
    if (!announced) {
        announced = true;
        std::printf("window %llu\n", static_cast<unsigned long long>(windowId()));
    }
    const unsigned long drawn = framesDrawn();
    std::printf("frame %d %lld %lu %lld\n", depth(), spanNs, drawn - drawnBefore, lastClearNs());
    std::fflush(stdout);
    drawnBefore = drawn;
}
