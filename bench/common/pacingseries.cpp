/*
 * Records a wall time and two CPU readings at each frame start, then reduces them to rates,
 * percentiles and a list of intervals. The frameStarted calls must come from the thread being
 * measured, because the thread CPU clock belongs to its caller. The CPU totals cover the same span
 * as the intervals, from the first start to the last.
 */
#include "pacingseries.h"

#include <cmath>
#include <cstdio>

#include "benchclock.h"
#include "stats.h"

void PacingSeries::frameStarted()
{
    _starts.push_back(benchclock::wallNs());
    _lastProcessCpu = benchclock::processCpuNs();
    _lastThreadCpu = benchclock::threadCpuNs();
    // The first call sets the baseline, so CPU time used before the first recorded frame is left
    // out.
    if (_starts.size() == 1) {
        _firstProcessCpu = _lastProcessCpu;
        _firstThreadCpu = _lastThreadCpu;
    }
}

std::string PacingSeries::json(const std::string& fields) const
{
    constexpr double kTargetMs = 1000.0 / 60.0;
    std::vector<double> intervals;
    std::vector<double> deviations;
    for (std::size_t i = 1; i < _starts.size(); ++i) {
        const double ms = static_cast<double>(_starts[i] - _starts[i - 1]) / 1.0e6;
        intervals.push_back(ms);
        // Early and late frames count alike: 15.6667 ms and 17.6667 ms both deviate by 1 ms.
        deviations.push_back(std::fabs(ms - kTargetMs));
    }
    // With fewer than two starts the span is 0, and the rates below stay 0 instead of dividing by
    // it. 61 starts over one second make 60 intervals, so 60 fps.
    const double spanSeconds = _starts.size() > 1 ? static_cast<double>(_starts.back() - _starts.front()) / 1.0e9 : 0.0;
    const double fps = spanSeconds > 0.0 ? static_cast<double>(intervals.size()) / spanSeconds : 0.0;
    // Sums all threads, so it can exceed 1: 1.5 s of CPU time over a 1 s span gives 1.5.
    const double processCpu =
        spanSeconds > 0.0 ? static_cast<double>(_lastProcessCpu - _firstProcessCpu) / 1.0e9 / spanSeconds : 0.0;
    const double threadCpu =
        spanSeconds > 0.0 ? static_cast<double>(_lastThreadCpu - _firstThreadCpu) / 1.0e9 / spanSeconds : 0.0;

    char buffer[640];
    std::snprintf(buffer, sizeof buffer,
                  "{%s, \"frames\": %zu, \"fps_mean\": %.4f, \"interval_ms_p50\": %.4f, \"interval_ms_p99\": %.4f, "
                  "\"interval_ms_max\": %.4f, \"deviation_ms_p50\": %.4f, \"deviation_ms_p99\": %.4f, "
                  "\"deviation_ms_max\": %.4f, \"cpu_per_second\": %.4f, \"main_thread_cpu_per_second\": %.4f}",
                  fields.c_str(), _starts.size(), fps, stats::median(intervals), stats::percentile(intervals, 99.0),
                  stats::percentile(intervals, 100.0), stats::median(deviations), stats::percentile(deviations, 99.0),
                  stats::percentile(deviations, 100.0), processCpu, threadCpu);
    // Every interval too, for the plot of intervals over time: the summary
    // figures hide whether the slow frames come in bursts.
    std::string line(buffer);
    // Takes off the object's closing brace so the array can join the same object; the return puts
    // it back.
    line.pop_back();
    line += ", \"intervals_ms\": [";
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.4f", i == 0 ? "" : ", ", intervals[i]);
        line += buffer;
    }
    return line + "]}";
}
