#pragma once

#include "plenko/base/rect.h"
#include "plenko/base/vec2.h"
#include "plenko/render/internal/devicemapping.h"
#include "plenko/render/internal/picturecoverage.h"
#include "plenko/render/internal/pixelbox.h"

namespace plenko {

/// The part of a picture a quad shows, as fill saving needs to know it.
struct ShownPicture {
    /// The texels shown, in picture pixels (top-left origin, y down); a
    /// region stored turned has its upright size here.
    Rect region;
    /// What those texels cover.
    PictureCoverage coverage;
    /// Stored turned a quarter clockwise in its picture (a sheet's frame).
    bool storedTurned = false;
};

/// How one picture quad is drawn for the fewest pixels filled and blended
/// with the pixels of drawing it whole and blended.
struct FillPlan {
    enum class Way {
        /// As it came: whole and blended.
        Whole,
        /// Whole, without blending: every pixel takes an opaque texel.
        Unblended,
        /// Blended, cut to the visible texels: `device` and `coords` hold
        /// the smaller quad (of no area when nothing is visible).
        Trimmed,
        /// Once without blending under a scissor of `interior`, then blended
        /// for each strip of `covered` around it.
        Split,
    };
    Way way = Way::Whole;
    /// Each pixel the quad covers samples a texel at its centre (one texel
    /// per pixel, on whole pixels, along the axes): the nearest texel is
    /// what the linear filter gives there, for less work.
    bool texelCentres = false;
    float device[8] = {};
    float coords[8] = {};
    PixelBox interior = {};
    PixelBox covered = {};
};

/// The fill-saving decision, worked out from numbers alone (no GL), for a
/// viewport that shows design pixels one to one:
///  - a quad showing its texels one per pixel, on whole pixels, along the
///    window's axes samples each texel at its centre, so an opaque picture
///    needs no blending there and a picture with transparent margins can
///    stop at its visible texels;
///  - a large opaque picture along the axes but magnified has an interior
///    whose pixels take only opaque texels (the filter reaches no edge), so
///    that interior needs no blending; the rims around it stay blended.
/// Anything else is drawn whole.
class FillPlanner {
public:
    /// Split drawing costs four more draw calls; below this many interior
    /// pixels they would cost more than blending saves.
    static constexpr int kLeastSplitInterior = 128 * 128;

    explicit FillPlanner(const DeviceMapping& mapping) : _mapping(mapping) {}

    /// The plan for a quad with corners `window` (window pixels) and
    /// `device` (the same through the mapping), texture coordinates
    /// `coords`, all in the order bottom-left, bottom-right, top-right,
    /// top-left of the picture shown, drawn at opacity `alpha`.
    FillPlan plan(const Vec2 window[4], const float device[8], const float coords[8], float alpha,
                  const ShownPicture& shown) const;

private:
    bool planTrimmed(const Vec2 window[4], const float device[8], const float coords[8], const ShownPicture& shown,
                     FillPlan& plan) const;
    bool planSplit(const Vec2 window[4], const ShownPicture& shown, FillPlan& plan) const;

    const DeviceMapping& _mapping;
};

} // namespace plenko
