// stats.h: the summary the benchmark prints for a set of timings.
#pragma once

#include <cstddef>
#include <vector>

// Median and quartiles: robust against the odd slow frame on a shared machine.
struct Summary
{
    double median = 0;
    double p25 = 0;
    double p75 = 0;
    std::size_t n = 0;

    // Interquartile range relative to the median, in percent.
    double spreadPercent() const;
};

Summary summarize(std::vector<double> samples);
