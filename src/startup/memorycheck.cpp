// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// memorycheck.cpp: why a program has no room to start: too little memory
// under its limit, or no thread.
#include "memorycheck.h"

#include "memorylimit.h"

#include <cstring>

#include <pthread.h>

namespace {

void* doNothing(void* /*unused*/)
{
    return nullptr;
}

// Why a thread cannot start, or a null string.
QString whyNoThread()
{
    pthread_t thread {};
    if (const int error = pthread_create(&thread, nullptr, &doNothing, nullptr); error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    pthread_join(thread, nullptr);
    return {};
}

} // namespace

QString MemoryCheck::whyNoRoom(qint64 frameBytes)
{
    if (QString problem = MemoryLimit().fit(frameBytes); !problem.isEmpty())
        return problem;
    if (const QString why = whyNoThread(); !why.isNull())
        return QStringLiteral("cannot start: no thread can be started (%1); raise the limit on its "
                              "memory (ulimit -v) or on processes (ulimit -u)")
            .arg(why);
    return {};
}
