// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// latency.h: real input to the program's window, timed to the frame it
// puts on screen, against the slot call alone for the same picture.
#pragma once

#include "stats.h"

#include <string>
#include <vector>

class FrameMeter;
class QWidget;
class wGL;

struct ActionResult
{
    std::string what;
    int depth = 0;
    Summary latency;
    Summary alone;
    // Each action against the slot call right after it.
    Summary ratio;
    int actions = 0;
    // Actions the control did not take.
    int missed = 0;
    // Figure frames drawn per action, the press of a click included.
    std::vector<int> drawn;
    // A click's press alone: the button repainted down, the figure unchanged.
    bool hasPress = false;
    Summary pressMs;
    Summary pressCpuMs;
    // Presses whose button repainted before the press event returned.
    int pressesRepainted = 0;
    // Figure frames drawn from a press to its release, all presses together.
    int pressFigureFrames = 0;
};

// A click on the fill check box at depths 1 and 7, the slider's Up key to
// depths 2 and 7. The meter is the view's; nothing where the panel's
// controls are missing.
std::vector<ActionResult> measureLatency(QWidget* window, wGL* view, FrameMeter* meter, bool quick);
