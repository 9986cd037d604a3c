/*
 * Computes percentiles on a sorted copy and plain means; empty input gives 0 for both.
 */
#include "stats.h"

#include <algorithm>
#include <numeric>

namespace stats {

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    // A fractional rank from 0 to n - 1: for samples 1, 2, 3, 4 and p = 95 it is 2.85, which gives
    // 3 + 0.85 * 1 = 3.85.
    const double at = p / 100.0 * static_cast<double>(samples.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    // The last sample has no upper neighbour to interpolate with; p = 100 and a single sample end
    // here.
    if (below + 1 >= samples.size())
        return samples.back();
    const double fraction = at - static_cast<double>(below);
    return samples[below] + (samples[below + 1] - samples[below]) * fraction;
}

double mean(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

} // namespace stats
