// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// memorycheck.h: why a program has no room to start: too little memory
// under its limit, or no thread.
#pragma once

#include <QString>
#include <QtGlobal>

namespace MemoryCheck {

// Before the application object, before any thread starts: whether a
// thread can start, and the OpenGL driver and a frame of `frameBytes`
// fit within a limit on memory (see MemoryLimit). A null string where
// they do. Where one thread cannot start, Qt's D-Bus connection waits
// for its own for ever.
QString whyNoRoom(qint64 frameBytes);

} // namespace MemoryCheck
