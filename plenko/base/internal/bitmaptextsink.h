#pragma once

#include <string>

#include "plenko/base/vec2.h"

namespace plenko {

// Where the view's status lines are written: lines of the engine's 9 x 15
// bitmap font, placed as GL's raster position places bitmaps. The running
// engine's renderer is the one sink and registers itself while it lives;
// the view reaches it through this seam, so base needs nothing of the
// floors above it. Internal; main thread.
class BitmapTextSink {
public:
    // The running engine's sink; null when no engine runs.
    static BitmapTextSink* current();

    // Makes what drawing needs (the font and its picture) if it is not made
    // yet, so that it can be done while the frame loop would only wait.
    virtual void prepareBitmapText() = 0;
    // Writes text in white from the raster position `raster` (device
    // coordinates of the current viewport, as glRasterPos2f takes them):
    // the pixels the bitmap font writes there. Leaves texturing, blending
    // and the alpha test off and the colour white.
    virtual void drawBitmapText(const std::string& text, const Vec2& raster) = 0;
    // How many times a line was laid out (its text, place or the viewport
    // changed since it was last drawn).
    virtual int bitmapTextLayouts() const = 0;

protected:
    BitmapTextSink() = default;
    ~BitmapTextSink() = default;
    BitmapTextSink(const BitmapTextSink&) = delete;
    BitmapTextSink& operator=(const BitmapTextSink&) = delete;
    // Called by the sink as it starts and ends (null).
    static void setCurrent(BitmapTextSink* sink);
};

} // namespace plenko
