#pragma once

#include "plenko/base/framecounters.h"

namespace plenko {

// The per-frame drawing counts behind FrameCounters, bumped where the work
// happens: an increment each, so they are always on. The director starts a
// frame with beginFrame() and reads the totals after the scene is drawn.
// Main thread only.
class FrameCount {
public:
    static void beginFrame() { s_counts = FrameCounters{}; }
    static void drawCall() { ++s_counts.drawCalls; }
    static void quads(int count) { s_counts.quads += count; }
    static void unblendedQuads(int count) { s_counts.unblendedQuads += count; }
    static void nodeVisited(int actions)
    {
        ++s_counts.nodesVisited;
        s_counts.actionsRunning += actions;
    }
    // The scene's counts so far this frame (the state fields left at 0).
    static const FrameCounters& drawing() { return s_counts; }

private:
    static FrameCounters s_counts;
};

} // namespace plenko
