#pragma once

#include "plenko/base/rect.h"

namespace plenko {

/// What a region of a picture covers, read from its pixels
/// (Texture2D::coverage, Texture2D::coverageOf): what the renderer needs to
/// know to fill fewer pixels with the same result.
struct PictureCoverage {
    /// True when every pixel of the region is fully opaque (alpha 255) and
    /// the texture holds them one texel per pixel.
    bool opaque = false;
    /// The smallest rectangle holding every pixel of the region that is not
    /// fully transparent, in picture pixels (top-left origin, y down); of no
    /// area when all of them are. The whole region when the texture does not
    /// hold the picture one texel per pixel (nothing is known then).
    Rect visible;
    /// True when the texture holds the picture one texel per picture pixel
    /// (not a picture rescaled for its upload): a quad showing the region
    /// one picture pixel per window pixel shows one texel per pixel.
    bool texelPerPixel = false;
};

} // namespace plenko
