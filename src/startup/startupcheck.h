// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupcheck.h: tells at start-up, in one line, why a program cannot open
// its window or draw.
#pragma once

#include "heldmessages.h"

#include <QSize>
#include <QString>

class QOpenGLContext;

// Where the window system or OpenGL is missing, Qt aborts with a core dump or
// the view draws nothing. This check turns each such case into one line on
// stderr, "<program>: <problem>; <what to do>", and exit status 1.
//
// Made right before the application object, it holds back Qt's messages
// until start-up has gone well, when release() hands them on to Qt's output;
// their noise would drown the line. Should Qt give up while the application
// object starts the window system, with a fatal error, the messages held
// tell the check why. The checks themselves stand in classes by what they
// look at: WindowSystemCheck, ScreenCheck, OpenGLCheck and MemoryCheck;
// HeldMessages holds Qt's messages.
class StartupCheck
{
public:
    explicit StartupCheck(const char* program);
    ~StartupCheck();

    // Before the application object: where Qt is asked for Wayland alone
    // (-platform in `argv`, or QT_QPA_PLATFORM) and the compositor cannot be
    // looked for, as XDG_RUNTIME_DIR is not set, says so and returns false.
    // The Wayland library would print a line of its own on the way.
    bool canLookForWayland(int argc, char** argv) const;
    // Before the application object: whether QT_SCALE_FACTOR and
    // QT_SCREEN_SCALE_FACTORS, where set, hold positive finite numbers; Qt
    // would take zero, a negative or an endless factor and show no window.
    bool hasUsableScale() const;
    // Before the application object, before any thread starts: whether a
    // thread can start, and the OpenGL driver and a frame of `frameBytes`
    // fit within a limit on memory (see MemoryLimit); if not, says so.
    // Where one thread cannot start, Qt's D-Bus connection waits for its
    // own for ever.
    bool hasRoomFor(qint64 frameBytes) const;
    // Start-up went well: Qt's messages go to its output again, those held
    // first. Without it they are dropped. From then on, a Wayland connection
    // that breaks is told once, in one line, and ends the program with
    // status 1: each of Qt's threads that finds it broken says so before
    // the first one ends the program.
    void release();
    // Whether this platform puts windows on a screen; if not, says so.
    bool showsWindows() const;
    // The QT_SCALE_FACTOR at which a window of `size`, in Qt's scaled
    // pixels, with its frame, fits the work area of the screen it opens on;
    // 0 where it fits as it is, or cannot fit at a size that can be read.
    // Qt takes the factor only in a new application object.
    static double factorToFit(QSize size);
    // Whether a window of `size`, in Qt's scaled pixels, fits the work area
    // of the screen it opens on, at half its size or more; if not, says so.
    // The window system cannot show a larger one whole, X gives up on frames
    // past its limits, and the panel's texts cannot be read below half.
    bool fitsOnScreen(QSize size) const;
    // Whether the view can draw with its context, made and not yet used;
    // null where none could be made. If not, says why.
    bool canDraw(const QOpenGLContext* context) const;
    // Where no display is set: whether `picture` ("PNG") can be drawn in a
    // context made without one, which lacks what `missing` says (nothing,
    // where it is empty); if not, says so, and what would serve.
    bool canDrawWithoutDisplay(const QString& picture, const QString& missing) const;

private:
    bool refuse(const QString& problem) const;
    // Refuses `problem`, if any.
    bool check(const QString& problem) const;

    QString program;
    HeldMessages messages;
};
