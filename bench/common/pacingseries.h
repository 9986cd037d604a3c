#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frame-start times of a paced loop and the CPU it used meanwhile.
class PacingSeries {
public:
    /// Notes the start of a frame (wall clock, ns) and, on the first and on
    /// every later call, the process's and this thread's CPU time so far.
    void frameStarted();
    int frames() const { return static_cast<int>(_starts.size()); }

    /// One JSON object on one line: mean rate over the recorded frames, the
    /// 50th/99th percentile and the largest frame-start interval and
    /// deviation from 1/60 s (ms), CPU seconds per wall second, and every
    /// frame-start interval in order (ms).
    std::string json(const std::string& fields) const;

private:
    std::vector<std::int64_t> _starts;
    std::int64_t _firstProcessCpu = 0;
    std::int64_t _lastProcessCpu = 0;
    std::int64_t _firstThreadCpu = 0;
    std::int64_t _lastThreadCpu = 0;
};
