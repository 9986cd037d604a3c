#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The engine's start-up log (PLENKO_STARTUP_LOG) over several runs of one
/// program: each step's moment in milliseconds since the launcher spawned
/// the process, and the work inside the steps (pictures, the font, the sound
/// device ...) summed per kind, with medians across the runs.
class StartupBreakdown {
public:
    /// Reads one run's log; spawnNs is the launcher's CLOCK_MONOTONIC reading
    /// just before the spawn, firstSwapNs the probe's after the first swap
    /// (it becomes the last step, "swapped"). False when the log is missing
    /// or holds no step.
    bool addRun(const std::string& logFile, std::int64_t spawnNs, std::int64_t firstSwapNs);

    /// One JSON line: {"bench": bench, "impl": impl, "runs": N,
    /// "steps": [{"step", "ms_median"} ...], "work": [{"work", "ms_median",
    /// "count_median"} ...]}.
    std::string json(const std::string& bench, const std::string& impl) const;
    /// The same as a table for people: each step's moment, the gap from the
    /// step before (difference of the medians), then the work summed.
    std::string table(const std::string& title) const;

private:
    struct Series {
        std::string name;
        std::vector<double> ms;
        std::vector<double> counts;
    };
    static Series& seriesFor(std::vector<Series>& list, const std::string& name);

    std::vector<Series> _steps;
    std::vector<Series> _work;
    int _runs = 0;
};
