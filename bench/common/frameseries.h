#pragma once

#include <string>
#include <vector>

// One implementation's frames in a sprite run: wall time of the whole frame
// (start to after glFinish following the swap), and the main thread's CPU
// time and wall time from the frame's start to its last draw call.
struct FrameSeries {
    std::vector<double> frameMs;
    std::vector<double> issueCpuMs;
    std::vector<double> issueWallMs;

    void add(double frame, double issueCpu, double issueWall);
    /// One JSON object on one line: the medians and 95th percentiles, with
    /// the caller's identifying fields (already JSON, without braces) first.
    std::string json(const std::string& fields) const;
};

/// For two series recorded in pairs (frame k of one right next to frame k of
/// the other), the medians of the per-pair ratios first / second of frame
/// time and of issue CPU time, as JSON fields. Slow stretches of a shared
/// machine last far longer than a pair, so they cancel out of each ratio.
std::string pairedRatios(const FrameSeries& first, const FrameSeries& second);
