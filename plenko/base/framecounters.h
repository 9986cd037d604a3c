#pragma once

#include <cstdint>

namespace plenko {

/// What one frame cost the engine, as its own counters saw it. The drawing
/// counts cover the scene (what the engine draws itself: sprites, labels,
/// shapes; not GL calls a game's own draw() makes); the rest is the state at
/// the frame's end.
struct FrameCounters {
    /// GL draw calls the engine made for the scene.
    int drawCalls = 0;
    /// Textured quads those calls drew (sprites, and one per glyph of a
    /// label).
    int quads = 0;
    /// Of those quads, the ones drawn without blending, wholly (opaque
    /// pictures at full opacity, one texel per pixel on whole pixels) or
    /// inside their blended rim (large magnified opaque pictures).
    int unblendedQuads = 0;
    /// Nodes the scene's walk reached (a hidden node counts, its children
    /// do not).
    int nodesVisited = 0;
    /// Actions the visited nodes stepped.
    int actionsRunning = 0;
    /// GL textures the engine holds: pictures with a texture of their own,
    /// atlas pages and glyphs.
    int textures = 0;
    /// Bytes of those textures at 4 bytes a texel.
    std::int64_t textureBytes = 0;
    /// Sound channels playing (effects and music); 0 without a sound device.
    int soundsPlaying = 0;
    /// HTTP requests sent and not yet answered (queued, in flight, or
    /// answered and waiting for their frame's callback).
    int httpPending = 0;
};

} // namespace plenko
