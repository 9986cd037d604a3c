#pragma once

#include "plenko/base/framecounters.h"

namespace plenko {

struct FrameInput;
class GLView;
class Node;
class Renderer;

/// The director's one way to the engine's tools that are not part of a
/// game's frame (devtools/: recording and replay, the inspector, live
/// reload, screenshots): calls at fixed points of every frame and at the
/// engine's end, in the order declared. The director owns its observer.
/// Frame-loop thread, with the GL context current.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;

    /// A frame started, seconds after the previous one started (not called
    /// for the first frame).
    virtual void frameStarted(double seconds) = 0;
    /// Before the scheduler's update: files changed on disk are taken.
    virtual void beforeUpdate() = 0;
    /// The frame's input on its way to the listeners: a recording writes it
    /// down, a replay puts the recorded frame's in its place.
    virtual void filterInput(FrameInput& input) = 0;
    /// The scene is drawn and its counts taken: overlays over it, under the
    /// status lines.
    virtual void drawOverlay(const FrameCounters& counters, const GLView& view, Renderer& renderer) = 0;
    /// The picture is complete and not yet shown: the back buffer may be read.
    virtual void beforeSwap(const GLView& view) = 0;
    /// The frame is shown. False ends the engine (a replay that ended or
    /// differed, a recording that cannot go on).
    virtual bool frameEnded(Node* scene) = 0;
    /// The engine is ending, its HTTP worker already stopped: work the tools
    /// hold is finished and their threads joined.
    virtual void engineEnding() = 0;
};

} // namespace plenko
