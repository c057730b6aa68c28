// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// memorylimit.cpp: fits the OpenGL driver and a frame into a limit on the
// program's address space, or says that they cannot fit.
#include "memorylimit.h"

#include "addressspace.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <thread>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using AddressSpace::canReserve;
using AddressSpace::mebibyte;
using AddressSpace::mebibytes;

// What the OpenGL driver maps beside the program, with Qt's own threads and
// the window system's buffers, but without the driver's threads and malloc's
// arenas: llvmpipe with LLVM, measured at 270 to 300 MiB.
constexpr qint64 driverBytes = 320 * mebibyte;
// The arenas malloc is kept to under a limit: the first on the program's
// heap, each other reserved whole.
constexpr int arenas = 2;
constexpr qint64 arenaBytes = 64 * mebibyte;
// Left free beside the driver's threads, for what the start-up maps besides.
constexpr qint64 spareBytes = 64 * mebibyte;
// llvmpipe's own cap on its threads.
constexpr qint64 maxDriverThreads = 32;
// glibc's stack for a thread where the stack limit is unlimited.
constexpr qint64 unlimitedStackBytes = 32 * mebibyte;

qint64 currentLimit(int resource)
{
    rlimit value {};
    if (getrlimit(resource, &value) != 0 || value.rlim_cur == RLIM_INFINITY)
        return 0;
    return static_cast<qint64>(value.rlim_cur);
}

} // namespace

qint64 MemoryLimit::mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

MemoryLimit::MemoryLimit()
    : limit(currentLimit(RLIMIT_AS))
    , inUse(mappedBytes())
{
    const qint64 stack = currentLimit(RLIMIT_STACK);
    stackBytes = stack > 0 ? stack : unlimitedStackBytes;
}

QString MemoryLimit::fit(qint64 frameBytes)
{
    if (!isSet())
        return {};
#ifdef __GLIBC__
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, arenas);
#endif
    const qint64 fixed = inUse + driverBytes + (arenas - 1) * arenaBytes + frameBytes;
    qint64 threads = 0;
    if (qEnvironmentVariableIsSet("LP_NUM_THREADS")) {
        // llvmpipe reads what it cannot as its own count, one a core.
        bool number = false;
        threads = qEnvironmentVariableIntValue("LP_NUM_THREADS", &number);
        if (!number)
            threads = threadsFitting(std::numeric_limits<qint64>::max());
    } else {
        threads = threadsFitting(limit - fixed - spareBytes);
        qputenv("LP_NUM_THREADS", QByteArray::number(threads));
    }
    // Each of llvmpipe's threads has one beside it for compute shaders.
    const qint64 needed = fixed + threads * 2 * stackBytes;
    if (needed > limit || !canReserve(needed - inUse))
        return tooLittle(needed);
    return {};
}

// As many threads as there are cores, where their stacks fit in `room`.
qint64 MemoryLimit::threadsFitting(qint64 room) const
{
    const qint64 cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<qint64>(room / (2 * stackBytes), 0, std::min(cores, maxDriverThreads));
}

QString MemoryLimit::tooLittle(qint64 needed) const
{
    return QStringLiteral("cannot start: its address space is limited to %1 MiB (ulimit -v %2), and the "
                          "OpenGL driver with a frame needs about %3 MiB; raise the limit")
        .arg(mebibytes(limit))
        .arg(limit / 1024)
        .arg(mebibytes(needed));
}
