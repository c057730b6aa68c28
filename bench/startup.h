// startup.h: start-up time and memory of a program run as a child process.
#pragma once

#include <string>

struct StartupRun
{
    bool ok = false;
    std::string error;
    // From just before the process is spawned to its report of the first
    // frame on screen.
    double firstFrameMs = 0;
    // Peak resident set size of the whole run.
    long maxRssKiB = 0;
    int drawn = 0;
    int composed = 0;
    int paintEvents = 0;
};

// Runs a start-up probe (hexagram-probe or least-probe) to its end.
StartupRun runProbe(const std::string& path);
// Runs a program for the given time, then terminates it; only the peak
// memory is known.
StartupRun runFor(const std::string& path, int ms);
