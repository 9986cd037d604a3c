#pragma once

#include "plenko/base/scalemode.h"

namespace plenko {

/// How a game drawn at a fixed design size fits a framebuffer of any size:
/// scaled by one factor on both axes, as large as fits (by any factor, or by
/// a whole one: ScaleMode), centred, with bars on the two sides (a wide
/// frame) or at the top and bottom (a tall one), or all around.
/// Also the way back, from a point of the framebuffer to design pixels.
/// A frame of exactly the design size gives the identity: the viewport is the
/// whole frame and every point maps to itself, bit for bit. Pure arithmetic:
/// no window, no GL.
class Letterbox {
public:
    /// The identity for a frame of 0 x 0 (nothing to map).
    Letterbox() = default;
    /// The fit of a design of designWidth x designHeight pixels into a frame
    /// of frameWidth x frameHeight pixels. A size that is not positive in
    /// either has no fit: the viewport is then the whole frame and points
    /// map to themselves.
    Letterbox(int designWidth, int designHeight, int frameWidth, int frameHeight, ScaleMode mode = ScaleMode::Fit);

    /// The picture's rectangle in the frame, as glViewport takes it: pixels
    /// from the frame's bottom-left corner.
    int viewportX() const { return _x; }
    /// Bottom edge of the picture, pixels from the frame's bottom.
    int viewportY() const { return _y; }
    /// Width of the picture in frame pixels.
    int viewportWidth() const { return _width; }
    /// Height of the picture in frame pixels.
    int viewportHeight() const { return _height; }
    /// True when the picture covers the whole frame (no bars).
    bool fillsFrame() const;

    /// The design x (pixels from the design's left edge) of a point x frame
    /// pixels from the frame's left edge. Over a bar the result lies outside
    /// 0 .. design width (negative on the left); it is not clamped.
    double designX(double frameX) const;
    /// The design y (pixels from the design's top edge, y down) of a point y
    /// frame pixels from the frame's top edge. Over a bar the result lies
    /// outside 0 .. design height (negative above); it is not clamped.
    double designY(double frameY) const;

private:
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
    // Frame pixels per design pixel on each axis (equal up to the rounding of
    // the picture to whole pixels).
    double _scaleX = 1.0;
    double _scaleY = 1.0;
};

} // namespace plenko
