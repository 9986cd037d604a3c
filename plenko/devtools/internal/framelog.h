#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace plenko {

/// Frame times for measurement runs (the soak tool): when the environment
/// variable PLENKO_FRAME_LOG names a file, the frame loop writes one line per
/// frame to it: the frame's start in seconds since the first frame, the time
/// since the previous frame started and the time the frame's own work took,
/// both in milliseconds ("12.345678 16.71 2.03"). Lines reach the file at
/// least once a second. Nothing is measured or written otherwise.
class FrameLog {
public:
    /// The log asked for by PLENKO_FRAME_LOG; null when it is not set or the
    /// file cannot be made (then one Warning line says so).
    static std::unique_ptr<FrameLog> fromEnvironment();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// One frame, in counts of a counter that runs at frequency per second:
    /// it started at start, the previous one at previousStart, its work
    /// ended at end.
    void record(std::int64_t previousStart, std::int64_t start, std::int64_t end, std::int64_t frequency);

private:
    explicit FrameLog(std::FILE* file);

    std::FILE* _file;
    std::int64_t _first = 0;
    std::int64_t _lastflush = 0;
    bool _started = false;
};

} // namespace plenko
