// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupcheck.h: tells at start-up, in one line, why a program cannot open
// its window or draw.
#pragma once

#include "drivermessages.h"
#include "heldmessages.h"

#include <QString>

// Where the window system or OpenGL is missing, Qt aborts with a core dump or
// the view draws nothing. The checks, plain functions by what they look at
// (WindowSystemCheck, ScreenCheck, OpenGLCheck and MemoryCheck), each name
// such a problem; passes() turns it into one line on stderr,
// "<program>: <problem>; <what to do>", and the program exits with status 1.
//
// Made right before the application object, it holds back Qt's messages
// until start-up has gone well, when release() hands them on to Qt's output;
// their noise would drown the line. Should Qt give up while the application
// object starts the window system, with a fatal error, the messages held
// tell it why (WindowSystemCheck::whyNoWindowSystem). What libraries write
// straight to stderr can be held back as long (DriverMessages), and no
// D-Bus daemon is started for the program where no session bus runs
// (SessionBus).
class StartupCheck
{
public:
    explicit StartupCheck(const char* program);
    ~StartupCheck();
    StartupCheck(const StartupCheck&) = delete;
    StartupCheck& operator=(const StartupCheck&) = delete;

    // Whether a check found no `problem`; where it found one, says it.
    bool passes(const QString& problem) const;
    // Before the application object: what libraries write straight to
    // stderr, such as the OpenGL driver's errors, is held back as Qt's
    // messages are, and handed on with them by release().
    void holdDriverMessages();
    // Start-up went well: Qt's messages go to its output again, those held
    // first. Without it they are dropped. From then on, a Wayland or X11
    // connection that breaks is told once, in one line, and ends the program
    // with status 1: each of Qt's threads that finds it broken says so
    // before the first one ends the program.
    void release();

private:
    bool refuse(const QString& problem) const;

    QString program;
    mutable DriverMessages driver;
    HeldMessages messages;
};
