// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecounter.h: counts the frames drawn by the program and the reference
// views, through the glClear each of their frames begins with.
#pragma once

// glClear calls made by code linked into this executable since it started.
unsigned long framesDrawn();
// When the last of them began, and the time now, on the monotonic clock in
// nanoseconds: a frame's span from its glClear to its swap.
long long lastClearNs();
long long nowNs();
