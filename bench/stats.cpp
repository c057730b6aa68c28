// stats.cpp: median and quartiles by linear interpolation.
#include "stats.h"

#include <algorithm>

namespace {

double quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = at - static_cast<double>(below);
    return sorted[below] * (1 - weight) + sorted[above] * weight;
}

} // namespace

double Summary::spreadPercent() const
{
    return median > 0 ? 100 * (p75 - p25) / median : 0;
}

Summary summarize(std::vector<double> samples)
{
    Summary summary;
    if (samples.empty())
        return summary;
    std::sort(samples.begin(), samples.end());
    summary.median = quantile(samples, 0.5);
    summary.p25 = quantile(samples, 0.25);
    summary.p75 = quantile(samples, 0.75);
    summary.n = samples.size();
    return summary;
}
