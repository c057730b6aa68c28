// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// memorylimit.h: fits the OpenGL driver and a frame into a limit on the
// program's address space (ulimit -v), or says before start-up that they
// cannot fit.
#pragma once

#include <QString>
#include <QtGlobal>

// Under a limit on its address space a program does not run out of memory
// where it could be told: Mesa's loader cannot map the driver and blames a
// missing one, a thread that cannot get its stack leaves Qt waiting for it
// for ever, and an image that cannot be had ends in std::bad_alloc. Most
// of the address space is only reserved, never used: each thread's stack
// (the stack limit, 8 MiB by default), and malloc's arenas of 64 MiB, up
// to eight for each core, as many threads allocate at once. llvmpipe starts
// two threads for each core.
//
// Made before any thread starts, the limit keeps malloc to two arenas and
// gives llvmpipe as many threads as fit beside the driver and the frame,
// unless MALLOC_ARENA_MAX or LP_NUM_THREADS say otherwise; it then reserves
// what the start-up will need, and gives it back, to see that it can be had.
//
// The guard works around Mesa 22.3 and Qt 6.4 (Debian 12's), neither of
// which says that it ran out of address space; it can go once both fail with
// a message of their own under such a limit (tst_startup's memoryLimit cases
// at 100 to 300 MiB, without the guard, show whether they do).
class MemoryLimit
{
public:
    MemoryLimit();

    // Whether the address space is limited at all.
    bool isSet() const { return limit > 0; }
    // Fits the driver's threads and a frame of `frameBytes` under the limit.
    // Empty where they fit or no limit is set, else why they do not.
    QString fit(qint64 frameBytes);

    // The address space mapped now, as the kernel counts it against the limit.
    static qint64 mappedBytes();

private:
    qint64 threadsFitting(qint64 room) const;
    QString tooLittle(qint64 needed) const;

    qint64 limit = 0;
    qint64 inUse = 0;
    qint64 stackBytes = 0;
};
