// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// quietwindow.h: negative checks that wait a short, bounded while.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

// Lets the event loop run for `ms` milliseconds and says whether `holds`
// stayed true all along; it stops at the first moment it does not. Wait for
// what should come first (QTRY_*), then ask this of what should not.
inline bool staysSo(const std::function<bool()>& holds, int ms = 100)
{
    QDeadlineTimer quiet(ms);
    while (!quiet.hasExpired()) {
        if (!holds())
            return false;
        QTest::qWait(5);
    }
    return holds();
}

// Lets the event loop run until `count` has not changed for `ms`
// milliseconds, or `limit` milliseconds have passed; says whether it settled.
inline bool settles(const std::function<int()>& count, int ms = 100, int limit = 5000)
{
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        const int now = count();
        if (staysSo([&] { return count() == now; }, ms))
            return true;
    }
    return false;
}
