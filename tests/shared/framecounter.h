// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecounter.h: counts the frames a view puts on screen.
#pragma once

#include "wgl.h"

#include <QObject>

// Every figure frame ends with the view's swap, which it signals.
class FrameCounter : public QObject
{
public:
    explicit FrameCounter(wGL* view)
        : QObject(view)
    {
        connect(view, &wGL::frameSwapped, this, [this] { ++frames; });
    }
    int frames = 0;
};
