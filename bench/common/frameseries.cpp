/*
 * Collects per-frame timings in three parallel vectors and turns them into JSON text using the
 * order statistics in stats. FrameSeries::add grows all three together, and pairedRatios relies on
 * that when it indexes the issue times by the frame count.
 */
#include "frameseries.h"

#include <cstdio>

#include "stats.h"

void FrameSeries::add(double frame, double issueCpu, double issueWall)
{
    frameMs.push_back(frame);
    issueCpuMs.push_back(issueCpu);
    issueWallMs.push_back(issueWall);
}

std::string FrameSeries::json(const std::string& fields) const
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "{%s, \"frames\": %zu, \"frame_ms_median\": %.4f, \"frame_ms_p95\": %.4f, "
                  "\"issue_cpu_ms_median\": %.4f, \"issue_cpu_ms_p95\": %.4f, \"issue_wall_ms_median\": %.4f}",
                  fields.c_str(), frameMs.size(), stats::median(frameMs), stats::percentile(frameMs, 95.0),
                  stats::median(issueCpuMs), stats::percentile(issueCpuMs, 95.0), stats::median(issueWallMs));
    return buffer;
}

std::string pairedRatios(const FrameSeries& first, const FrameSeries& second)
{
    std::vector<double> frames;
    std::vector<double> issues;
    // Stops at the end of the shorter series, so frames without a partner are ignored.
    for (std::size_t i = 0; i < first.frameMs.size() && i < second.frameMs.size(); ++i) {
        // A zero divisor drops the pair from this ratio only, so frames and issues can differ in
        // length. A pair of 12 ms and 8 ms adds 1.5; with no pairs left the median is 0.
        if (second.frameMs[i] > 0.0)
            frames.push_back(first.frameMs[i] / second.frameMs[i]);
        if (second.issueCpuMs[i] > 0.0)
            issues.push_back(first.issueCpuMs[i] / second.issueCpuMs[i]);
    }
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "\"paired_frame_ratio_median\": %.4f, \"paired_issue_ratio_median\": %.4f",
                  stats::median(frames), stats::median(issues));
    return buffer;
}
