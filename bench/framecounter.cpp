// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecounter.cpp: the link wraps glClear (see bench/CMakeLists.txt).
#include "framecounter.h"

#include <GL/gl.h>

#include <ctime>

namespace {
unsigned long clears = 0;
long long clearedAt = 0;

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

extern "C" {
void __real_glClear(GLbitfield mask);

void __wrap_glClear(GLbitfield mask)
{
    ++clears;
    clearedAt = monotonicNs();
    __real_glClear(mask);
}
}

unsigned long framesDrawn()
{
    return clears;
}

long long lastClearNs()
{
    return clearedAt;
}

long long nowNs()
{
    return monotonicNs();
}
