// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startup.cpp: child processes with posix_spawn, their report read from a
// pipe, their peak memory from /proc.
#include "startup.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    bool ok = false;
    double firstFrameMs = 0;
    long peakKiB = 0;
    int drawn = 0;
    int swaps = 0;
};

// Spawns the program with its standard output on a pipe; returns the pid, or
// -1.
pid_t spawn(const std::vector<std::string>& args, int* output)
{
    std::array<int, 2> pipeEnds {};
    if (pipe(pipeEnds.data()) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // The toolkit's start-up chatter would drown the table; a failed run is
    // reported, and running the probe by hand shows why.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    *output = pipeEnds[0];
    return pid;
}

// Reads one line without its newline; false at the end of the output or
// after the timeout, which a program that is no probe runs into.
bool readLine(int fd, std::string* line, const QElapsedTimer& since)
{
    constexpr int timeoutMs = 30000;
    line->clear();
    for (char c = 0;;) {
        pollfd ready {fd, POLLIN, 0};
        const int left = timeoutMs - static_cast<int>(since.elapsed());
        if (left <= 0 || poll(&ready, 1, left) <= 0 || read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        *line += c;
    }
}

// The counts line: "drawn N <swapped|composed> N [paint-events N] peak-rss-kib N";
// the probes of older builds print the same fields.
bool readCounts(const std::string& line, Run* run)
{
    const char* peak = std::strstr(line.c_str(), "peak-rss-kib ");
    return peak && std::sscanf(line.c_str(), "drawn %d %*s %d", &run->drawn, &run->swaps) == 2
        && std::sscanf(peak, "peak-rss-kib %ld", &run->peakKiB) == 1;
}

Run runProbe(const Program& program)
{
    Run run;
    QElapsedTimer clock;
    clock.start();
    int output = -1;
    const pid_t pid = spawn(program.argv, &output);
    if (pid < 0)
        return run;

    std::string line;
    const bool sawFirst = readLine(output, &line, clock) && line == "first-frame";
    run.firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool sawCounts = sawFirst && readLine(output, &line, clock) && readCounts(line, &run);
    if (!sawCounts)
        kill(pid, SIGKILL);
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = sawCounts && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace

std::vector<StartupResult> measureStartup(
    const std::vector<Program>& programs, std::size_t reference, int runs, std::string* error)
{
    const std::size_t n = programs.size();
    // One run of each first, unmeasured: the file cache then holds them all.
    // A program that cannot report even once is no start-up probe.
    for (const Program& program : programs) {
        if (!runProbe(program).ok) {
            *error = program.argv[0] + " gave no start-up report (run it by hand to see why)";
            return {};
        }
    }

    std::vector<StartupResult> results(n);
    std::vector<std::vector<double>> times(n), peaks(n), timeRatios(n), peakRatios(n);
    std::vector<std::vector<int>> drawn(n), swaps(n);
    for (int round = 0; round < runs; ++round) {
        std::vector<Run> inRound(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t p = (static_cast<std::size_t>(round) + k) % n;
            inRound[p] = runProbe(programs[p]);
        }
        for (std::size_t p = 0; p < n; ++p) {
            if (!inRound[p].ok) {
                ++results[p].failed;
                continue;
            }
            drawn[p].push_back(inRound[p].drawn);
            swaps[p].push_back(inRound[p].swaps);
            times[p].push_back(inRound[p].firstFrameMs);
            peaks[p].push_back(static_cast<double>(inRound[p].peakKiB));
            if (inRound[reference].ok) {
                timeRatios[p].push_back(inRound[p].firstFrameMs / inRound[reference].firstFrameMs);
                peakRatios[p].push_back(static_cast<double>(inRound[p].peakKiB)
                    / static_cast<double>(inRound[reference].peakKiB));
            }
        }
    }
    for (std::size_t p = 0; p < n; ++p) {
        results[p].name = programs[p].name;
        results[p].firstFrameMs = summarize(times[p]);
        results[p].peakKiB = summarize(peaks[p]);
        results[p].timeRatio = summarize(timeRatios[p]);
        results[p].peakRatio = summarize(peakRatios[p]);
        results[p].drawn = countRange(drawn[p]);
        results[p].swaps = countRange(swaps[p]);
    }
    return results;
}
