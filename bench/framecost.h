// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecost.h: the cost of one frame of the program's view against its
// floors, for every depth, fill and shading.
#pragma once

#include "stats.h"
#include "subjects.h"

#include <functional>
#include <vector>

// How a floor's picture differs from the view's: pixels that differ and the
// largest difference in one colour channel; pixels is -1 for a size mismatch.
struct PixelDifference
{
    long pixels = 0;
    int largest = 0;
};

struct Case
{
    FigureParameters figure;
    PerSubject<Summary> wall;
    PerSubject<Summary> cpu;
    // Each view frame against the subject's frame next to it, paired.
    PerSubject<Summary> ratio;
    // Calls that did not draw and swap exactly one frame.
    PerSubject<int> odd = {};
    PerSubject<PixelDifference> differs;
};

// Every case, the three subjects' frames alternating one by one (who goes
// first rotating) so that a change of load on the shared machine falls on
// all of them alike. Calls `measured` after each case.
std::vector<Case> measureFrameCost(
    PerSubject<Subject>& subjects, bool quick, const std::function<void(const Case&)>& measured);
