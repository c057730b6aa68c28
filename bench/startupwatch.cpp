// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupwatch.cpp: the probes' report to the benchmark.
#include "startupwatch.h"

#include "framecounter.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Long enough for any frame start-up still has to come, short enough to keep
// many runs quick.
constexpr int settleMs = 500;
constexpr int giveUpMs = 120000;

// The high-water mark of the resident set, as the kernel keeps it.
long peakRssKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace

StartupWatch::StartupWatch(QObject* parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &StartupWatch::settled);
    timer.start(giveUpMs);
}

void StartupWatch::frameSwapped()
{
    if (++swaps == 1) {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
    }
    timer.start(settleMs);
}

void StartupWatch::settled() const
{
    if (swaps == 0) {
        std::fputs("no frame reached the screen\n", stderr);
        QCoreApplication::exit(1);
        return;
    }
    std::printf("drawn %lu swapped %d peak-rss-kib %ld\n", framesDrawn(), swaps, peakRssKiB());
    std::fflush(stdout);
    QCoreApplication::quit();
}
