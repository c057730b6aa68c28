// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// drivermessages.h: the lines the OpenGL driver and other libraries write
// straight to stderr, held back while a program starts.
#pragma once

// Mesa writes past Qt's message handler: with no driver for the display,
// two "libGL error:" lines come before the program's own line, which says
// the same and what to do. While held, stderr goes to a file in memory;
// release() puts stderr back and hands on what was written there, drop()
// puts it back and forgets it, for a program that says in one line why it
// cannot start. Should the program crash meanwhile, what was held is handed
// on first.
class DriverMessages
{
public:
    DriverMessages() = default;
    ~DriverMessages();
    DriverMessages(const DriverMessages&) = delete;
    DriverMessages& operator=(const DriverMessages&) = delete;

    // From now on until release() or drop(), stderr is held.
    void hold();
    void release();
    void drop();

private:
    bool holding = false;
};
