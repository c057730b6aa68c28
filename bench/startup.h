// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startup.h: start-up time and peak memory of programs run as child
// processes, compared side by side.
#pragma once

#include "stats.h"

#include <cstddef>
#include <string>
#include <vector>

// A start-up probe to run: it prints "first-frame" when its first frame is
// on screen, then "drawn N swapped N ... peak-rss-kib N" once start-up has
// settled (bench/startupwatch.h).
struct Program
{
    std::string name;
    std::vector<std::string> argv;
};

struct StartupResult
{
    std::string name;
    // From just before the process is spawned to its first frame on screen.
    Summary firstFrameMs;
    // VmHWM, the peak resident set of the whole run.
    Summary peakKiB;
    // Against the reference program run next to it, paired.
    Summary timeRatio;
    Summary peakRatio;
    // The least and most figure frames drawn, and swaps, in one run.
    CountRange drawn;
    CountRange swaps;
    int failed = 0;
};

// Runs every program `runs` times, all of them once per round, the order
// rotating; ratios are to programs[reference] in the same round. Nothing,
// and why, where a program does not report its start-up at its first run.
std::vector<StartupResult> measureStartup(
    const std::vector<Program>& programs, std::size_t reference, int runs, std::string* error);
