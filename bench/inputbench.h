// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// inputbench.h: the program's frame in a process of its own, beside the
// native floor. The program (bench/hexagram-probe), another build's program
// where given, the floor (bench/floor-probe: a window shaped like the
// program's, holding a native GL window, its context made at the first
// expose and its viewport set only when the pixel size changes), a second
// floor as the method's control and bench/native-probe (a top-level GL
// window setting the viewport every frame, the floor of earlier runs) run
// side by side on the one display. Each is driven in turn, the one that goes
// first rotating, either by real key presses (xdotool focuses each window
// and presses End or Home, the slider taking the keys in the program) or by
// slot calls (the slot driver, bench/slotdriver.cpp, preloaded into every
// probe, calls the view's slots on a line from the benchmark). Each process
// reports the frame it drew, timed from its glClear to the swap's return
// (by the probe itself, or by the preloaded frame timer);
// each subject's frame is divided by the floor's frame of the same round.
#pragma once

#include "stats.h"

#include <string>
#include <vector>

struct InputCase
{
    // "keys" or "slots".
    const char* drive = "";
    int depth = 0;
    bool fill = false;
    bool shade = false;
    // One entry per subject, in the plan's order; the floor is the first.
    std::vector<Summary> ms;
    // Each subject's frame over the floor's frame of the same round.
    std::vector<Summary> ratio;
    // Minor page faults within each subject's frame, where the frame timer
    // counts them.
    std::vector<Summary> faults;
    // Each subject's frame over the second floor's of the same round, where
    // the plan names one.
    std::vector<Summary> ratioToSecond;
    // Figure frames one change drew, the least and the most over all subjects.
    std::vector<int> drawn;
    int changes = 0;
    // Changes that drew no frame at the new depth in time.
    int missed = 0;
};

struct InputSubject
{
    std::string name;
    std::string program;
    std::vector<std::string> args;
};

struct InputPlan
{
    // The floor first, then the subjects compared with it.
    std::vector<InputSubject> subjects;
    std::string slotDriver;
    // Where given, the frame timer (bench/frametimer.cpp) is preloaded
    // instead of the slot driver and times every subject, which need report
    // nothing themselves; only the keys' cases are measured.
    std::string frameTimer;
    // Where given, every subject runs on these cores only (as taskset -c
    // takes them).
    std::string cpus;
    // Where not 0, the subject every frame is also divided by, as by the
    // floor's.
    std::size_t secondFloor = 0;
    // Changes at each case, in each process.
    int rounds = 12;
    bool keys = true;
    // Only depths 1 and 7, outlined and plain, by slot calls.
    bool fewSlotCases = false;
};

// Empty, with the reason in `error`, where a probe or xdotool cannot run.
// Prints each case as it is measured.
std::vector<InputCase> measureInput(const InputPlan& plan, std::string* error);

void printInputHeader(const InputPlan& plan);
void printInputTargets(const InputPlan& plan, const std::vector<InputCase>& cases);
