// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecounter.cpp: the link wraps glClear (see bench/CMakeLists.txt).
#include "framecounter.h"

#include <GL/gl.h>

namespace {
unsigned long clears = 0;
}

extern "C" {
void __real_glClear(GLbitfield mask);

void __wrap_glClear(GLbitfield mask)
{
    ++clears;
    __real_glClear(mask);
}
}

unsigned long framesDrawn()
{
    return clears;
}
