#pragma once

#include <vector>

// Order statistics of a sample (copied, so the caller's order is kept).
namespace stats {

/// The p-th percentile (0..100), linearly interpolated; 0 for no samples.
double percentile(std::vector<double> samples, double p);
inline double median(const std::vector<double>& samples)
{
    return percentile(samples, 50.0);
}
double mean(const std::vector<double>& samples);

} // namespace stats
