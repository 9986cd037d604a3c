#pragma once

#include "plenko/base/rect.h"
#include "plenko/render/internal/picturecoverage.h"
#include "plenko/render/texture2d.h"

namespace plenko {

/// What a texture's picture covers, for the renderer's fill saving: kept
/// out of Texture2D's API, since only the engine's drawing needs it.
struct TextureCoverage {
    /// What the whole picture covers (JPEG and BMP pictures are opaque; a
    /// BMP rescaled to powers of two is not held one texel per pixel).
    /// Worked out once per upload; not opaque and of no area for an empty
    /// texture.
    static PictureCoverage whole(const Texture2D& texture)
    {
        PictureCoverage coverage;
        coverage.opaque = texture._opaque;
        coverage.visible = texture._visible;
        coverage.texelPerPixel = texture._texelPerPixel;
        return coverage;
    }
    /// What `region` of the picture covers (picture pixels, top-left
    /// origin, y down; a fractional edge takes in the whole pixel it cuts).
    /// A region reaching outside the picture is taken as it is: not opaque,
    /// visible whole. Reads every pixel of the region at each call.
    static PictureCoverage of(const Texture2D& texture, const Rect& region) { return texture.coverageOf(region); }
};

} // namespace plenko
