// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// inputbench.h: the program's frame under real key presses. The program
// itself (bench/hexagram-probe) and a bare native GL window drawing the same
// calls (bench/native-probe) run as processes of their own on the one X
// server, with a second native window as the method's control; xdotool
// focuses each window in turn and presses End or Home, the
// slider taking the keys in the program, and each process reports the frame
// it drew, timed from its glClear to the swap's return. Beside them, the
// same depths driven by slot calls in the benchmark's own process.
#pragma once

#include "stats.h"
#include "subjects.h"

#include <string>
#include <vector>

struct InputResult
{
    int depth = 0;
    // Driven by key presses, two processes: the program and the native
    // window, and each program frame against the native one next to it.
    Summary program;
    Summary native;
    Summary ratio;
    // A second native window against the first, paired the same way: what
    // the method finds between two identical processes.
    Summary controlRatio;
    // Figure frames each key press drew, in the program and, the larger of
    // the two, in the native windows.
    std::vector<int> programDrawn;
    std::vector<int> nativeDrawn;
    int presses = 0;
    // Presses that drew no frame at the new depth in time.
    int missed = 0;
    // Driven by slot calls in this process, the view against floor (d),
    // request to swap.
    Summary slotView;
    Summary slotNative;
    Summary slotRatio;
};

struct InputPlan
{
    std::string hexagramProbe;
    std::string nativeProbe;
    // Key presses at each depth, in each process.
    int rounds = 12;
    // Where the native windows go, right of the program's.
    int nativeX = 1010;
};

// Depths 7 and 1. The slot-call frames run first, in the windows shown by
// `subjects`, which are hidden before the probes start so that nothing
// covers them. Empty, with the reason in `error`, where a probe or xdotool
// cannot run.
std::vector<InputResult> measureInput(Subjects& subjects, const InputPlan& plan, std::string* error);

void printInput(const std::vector<InputResult>& results);
