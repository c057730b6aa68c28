// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// stats.h: the summary the benchmark prints for a set of timings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Median and quartiles: robust against the odd slow frame on a shared machine.
struct Summary
{
    double median = 0;
    double p25 = 0;
    double p75 = 0;
    std::size_t n = 0;
};

Summary summarize(std::vector<double> samples);

// "median [p25-p75]", each number in `format`.
std::string spread(const Summary& s, const char* format = "%.3f");

// The least and the most of a set of counts; 0, 0 for none.
struct CountRange
{
    int least = 0;
    int most = 0;
};

CountRange countRange(const std::vector<int>& counts);
