#pragma once

#include <string>

/// What a game program did in its measured frames, so that the launcher can
/// tell whether the engine and the peer played the same game: the number of
/// frames, of scripted inputs (flaps, catches) and a sum of the positions
/// that moved. Positions in these games move by whole pixels, so the sums
/// match exactly when the games did.
class PlayTrace {
public:
    void addPosition(float value) { _sum += static_cast<double>(value); }
    void addEvent() { ++_events; }
    void addFrame() { ++_frames; }

    /// The trace as JSON fields (no braces): "trace": "<frames>/<events>/<sum>".
    std::string json() const;

private:
    double _sum = 0.0;
    long _events = 0;
    long _frames = 0;
};
