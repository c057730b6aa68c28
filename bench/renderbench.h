// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// renderbench.h: hexagram-render's PNG against rsvg-convert drawing
// hexagram's own SVG of the same size, each run as a child process.
#pragma once

#include "stats.h"

#include <string>
#include <vector>

struct RenderSubject
{
    std::string name;
    // The command, with SIZE, SVG and OUT standing for the picture's size,
    // the SVG to draw and the file to write.
    std::vector<std::string> argv;
    // Taken out of its environment: "DISPLAY" draws with no display.
    std::vector<std::string> unset;
    // Set in its environment, as "NAME=VALUE".
    std::vector<std::string> set;
    // Another build of the program, which the targets are set against.
    bool otherBuild = false;
    // For a smooth PNG, what this build's and the other build's smooth
    // subjects share, to be set side by side.
    std::string smoothOf;
};

struct RenderResult
{
    std::string name;
    // As --size takes it: "800", "1920x1080".
    std::string size;
    // From spawning the process to its exit; user and system time of the
    // process and its threads; its peak resident set.
    Summary wallMs;
    Summary cpuMs;
    Summary peakMiB;
    // Against the reference subject's run at the same size in the same
    // round, paired: the first subject, and rsvg-convert.
    Summary wallToFirst;
    Summary peakToFirst;
    Summary wallToRsvg;
    long fileBytes = 0;
    int failed = 0;
};

struct RenderPlan
{
    std::vector<std::string> sizes;
    int rounds = 5;
    // Where not empty, a CPU list as taskset takes it ("0,1"): the children
    // run on those cores only.
    std::string cpus;
};

// Runs every subject at every size, all of them once per round, the order
// rotating; the SVG each size needs is made first, by `svgMaker` (a
// hexagram-render). Nothing, and why, where a subject fails its first run.
std::vector<RenderResult> measureRender(const std::vector<RenderSubject>& subjects,
    const std::string& svgMaker, const RenderPlan& plan, std::string* error);

void printRender(const std::vector<RenderResult>& results, const std::vector<RenderSubject>& subjects,
    const RenderPlan& plan);
