// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// stats.cpp: median and quartiles by linear interpolation.
#include "stats.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Needs sorted, non-empty input: with no samples, size() - 1 would wrap around. For 10, 20, 30, 40
// and q = 0.25 the position is 0.75, so the result lies three quarters of the way from 10 to 20:
// 17.5.
double quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    // Keeps the upper neighbour inside the vector when the position falls on the last sample, as
    // it does with a single one.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = at - static_cast<double>(below);
    return sorted[below] * (1 - weight) + sorted[above] * weight;
}

} // namespace

Summary summarize(std::vector<double> samples)
{
    // Keeps empty input away from quantile(); the result is all zeros, with n = 0.
    if (samples.empty())
        return {};
    // Sorts the function's own copy, so the caller's samples keep their order and stay paired.
    std::sort(samples.begin(), samples.end());
    return {quantile(samples, 0.5), quantile(samples, 0.25), quantile(samples, 0.75), samples.size()};
}

std::string spread(const Summary& s, const char* format)
{
    std::array<char, 96> text {};
    // The format is used three times, so it must hold exactly one conversion, for a double: "%.1f"
    // becomes "%.1f [%.1f-%.1f]".
    const std::string pattern = std::string(format) + " [" + format + "-" + format + "]";
    std::snprintf(text.data(), text.size(), pattern.c_str(), s.median, s.p25, s.p75);
    return text.data();
}

CountRange countRange(const std::vector<int>& counts)
{
    if (counts.empty())
        return {};
    const auto [least, most] = std::minmax_element(counts.begin(), counts.end());
    return {*least, *most};
}
