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
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{%s, \"frames\": %zu, \"frame_ms_median\": %.4f, \"frame_ms_p95\": %.4f, "
                  "\"issue_cpu_ms_median\": %.4f, \"issue_cpu_ms_p95\": %.4f, \"issue_wall_ms_median\": %.4f}",
                  fields.c_str(), frameMs.size(), stats::median(frameMs), stats::percentile(frameMs, 95.0),
                  stats::median(issueCpuMs), stats::percentile(issueCpuMs, 95.0), stats::median(issueWallMs));
    return buffer;
}
