// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// bandpipeline.h: a picture's bands drawn on several threads, a few ahead of
// the one that takes them in order.
#pragma once

#include <QByteArray>

#include <functional>

// Draws bands 0 to `count` - 1 with `draw` on up to `threads` threads, each
// taking the next band as soon as it is free, never more than `ahead` bands
// ahead of the one handed on; `take` gets each band in order, on the calling
// thread, while the next are drawn. Where no thread can be started (a tight
// limit on the address space), the bands are drawn on the calling thread.
// False as soon as a band comes back empty or cannot be drawn for want of
// memory, or `take` returns false; the bands being drawn are then finished
// and dropped.
bool drawBandsInOrder(int count, int threads, int ahead, const std::function<QByteArray(int band)>& draw,
    const std::function<bool(int band, QByteArray pixels)>& take);
