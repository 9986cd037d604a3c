#include "plenko/render/internal/fillplanner.h"

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

// Without std::floor, a library call on the baseline instruction set: this
// runs for many sprites every frame.
bool isWhole(float value)
{
    return std::fabs(value) < 8388608.0f && static_cast<float>(static_cast<int>(value)) == value;
}

bool onWholePixels(const Vec2& corner)
{
    return isWhole(corner.x) && isWhole(corner.y);
}

// True when a quad with these window corners shows a width x height texel
// region one texel per pixel, its edges along the window's axes (turned by
// a multiple of 90 degrees, mirrored or not) and on whole pixels. Each
// pixel centre then samples a texel centre: the filter takes that texel
// alone and never reaches what lies beyond the region.
bool texelPerPixel(const Vec2 window[4], float width, float height)
{
    const Vec2 across = window[1] - window[0];
    const Vec2 up = window[3] - window[0];
    const Vec2 opposite = window[2] - window[1];
    if (opposite.x != up.x || opposite.y != up.y)
        return false;
    const bool upright = across.y == 0.0f && up.x == 0.0f && std::fabs(across.x) == width && std::fabs(up.y) == height;
    const bool sideways = across.x == 0.0f && up.y == 0.0f && std::fabs(across.y) == width && std::fabs(up.x) == height;
    if (!upright && !sideways)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!onWholePixels(window[k]))
            return false;
    return true;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// How far inside a picture's edge, in texels, the samples of the pixels drawn
// without blending stay beyond the half texel the filter reaches: far more
// than the renderer's rounding of a sample's place, far less than a pixel.
constexpr double kInteriorMargin = 1.0 / 256.0;

// Along one window axis, a quad from `low` to `high` (window pixels) showing
// `texels` texels: the pixels it may cover ([first, end) of `covered`, inside
// the window of `windowPixels`) and those whose sample lies at least half a
// texel and the margin inside the picture ([first, end) of `interior`).
void interiorSpan(float low, float high, float texels, float windowPixels, int covered[2], int interior[2])
{
    const double window = windowPixels;
    const auto clampTo = [](double value, double least, double most) { return std::min(std::max(value, least), most); };
    const double coveredFirst = clampTo(std::floor(low), 0.0, window);
    const double coveredEnd = clampTo(std::ceil(high), coveredFirst, window);
    // A pixel x samples (x + 0.5 - low) / perTexel texels from the edge.
    const double inset = (0.5 + kInteriorMargin) * ((static_cast<double>(high) - low) / texels);
    const double first = clampTo(std::ceil(low + inset - 0.5), coveredFirst, coveredEnd);
    const double end = clampTo(std::floor(high - inset - 0.5) + 1.0, first, coveredEnd);
    covered[0] = static_cast<int>(coveredFirst);
    covered[1] = static_cast<int>(coveredEnd);
    interior[0] = static_cast<int>(first);
    interior[1] = static_cast<int>(end);
}

} // namespace

FillPlan FillPlanner::plan(const Vec2 window[4], const float device[8], const float coords[8], float alpha,
                           const ShownPicture& shown) const
{
    FillPlan plan;
    // Most pictures are neither opaque nor framed by transparent margins:
    // they are drawn whole, sampled nearest where that is the same.
    const bool opaque = shown.coverage.opaque;
    const bool onePerPixel = texelPerPixel(window, shown.region.width, shown.region.height);
    plan.texelCentres = onePerPixel && shown.coverage.texelPerPixel;
    if (!opaque && sameRect(shown.coverage.visible, shown.region))
        return plan;
    if (onePerPixel) {
        if (opaque) {
            // Blending by a source alpha of 1 gives the source exactly.
            if (alpha == 1.0f)
                plan.way = FillPlan::Way::Unblended;
            return plan;
        }
        if (planTrimmed(window, device, coords, shown, plan))
            plan.way = FillPlan::Way::Trimmed;
        return plan;
    }
    if (opaque && alpha == 1.0f && planSplit(window, shown, plan))
        plan.way = FillPlan::Way::Split;
    return plan;
}

bool FillPlanner::planSplit(const Vec2 window[4], const ShownPicture& shown, FillPlan& plan) const
{
    const bool upright = window[0].y == window[1].y && window[1].x == window[2].x && window[2].y == window[3].y &&
                         window[3].x == window[0].x;
    const bool sideways = window[0].x == window[1].x && window[1].y == window[2].y && window[2].x == window[3].x &&
                          window[3].y == window[0].y;
    if (!(upright || sideways))
        return false;
    // Small quads, most sprites, go no further.
    if (std::fabs((window[2].x - window[0].x) * (window[2].y - window[0].y)) < kLeastSplitInterior)
        return false;
    const Vec2 texels(shown.region.width, shown.region.height);
    const Vec2& windowSize = _mapping.designSize();
    int coveredX[2], coveredY[2], interiorX[2], interiorY[2];
    interiorSpan(std::min(window[0].x, window[2].x), std::max(window[0].x, window[2].x), upright ? texels.x : texels.y,
                 windowSize.x, coveredX, interiorX);
    interiorSpan(std::min(window[0].y, window[2].y), std::max(window[0].y, window[2].y), upright ? texels.y : texels.x,
                 windowSize.y, coveredY, interiorY);
    if ((interiorX[1] - interiorX[0]) * (interiorY[1] - interiorY[0]) < kLeastSplitInterior)
        return false;
    plan.interior = PixelBox{interiorX[0], interiorY[0], interiorX[1], interiorY[1]};
    plan.covered = PixelBox{coveredX[0], coveredY[0], coveredX[1], coveredY[1]};
    return true;
}

bool FillPlanner::planTrimmed(const Vec2 window[4], const float device[8], const float coords[8],
                              const ShownPicture& shown, FillPlan& plan) const
{
    const Rect& region = shown.region;
    const Rect& visible = shown.coverage.visible;
    // Each pixel the quad covers samples one texel at its centre: a pixel
    // over a fully transparent texel is left as it is, so the quad can stop
    // at the visible texels. Its corners stay on whole pixels and the
    // texture coordinates of its pixels round to the same texel centres.
    // Only for whole-texel regions stored upright; others are drawn whole.
    const bool wholeTexels = std::floor(region.x) == region.x && std::floor(region.y) == region.y &&
                             std::floor(region.width) == region.width && std::floor(region.height) == region.height;
    if (!wholeTexels || shown.storedTurned)
        return false;
    if (visible.width == 0.0f || visible.height == 0.0f) {
        // A quad of no area at the last corner fills nothing and leaves the
        // colour and texture coordinates the whole quad would have left.
        for (int k = 0; k < 4; ++k) {
            plan.device[2 * k] = device[6];
            plan.device[2 * k + 1] = device[7];
            plan.coords[2 * k] = coords[6];
            plan.coords[2 * k + 1] = coords[7];
        }
        return true;
    }
    // The visible rectangle in the upright picture: a from its left edge,
    // b up from its bottom edge, in texels.
    const float a[2] = {visible.x - region.x, visible.x + visible.width - region.x};
    const float b[2] = {region.y + region.height - visible.y - visible.height, region.y + region.height - visible.y};
    if (a[0] == 0.0f && b[0] == 0.0f && a[1] == region.width && b[1] == region.height)
        return false;
    // One texel along each of the picture's axes, in window pixels: exact,
    // as the quad shows one texel per pixel.
    const Vec2 across = (window[1] - window[0]) / region.width;
    const Vec2 up = (window[3] - window[0]) / region.height;
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const float ka = a[corner[k][0]];
        const float kb = b[corner[k][1]];
        const Vec2 at = _mapping.toDevice(window[0] + across * ka + up * kb);
        plan.device[2 * k] = at.x;
        plan.device[2 * k + 1] = at.y;
        const float fa = ka / region.width;
        const float fb = kb / region.height;
        for (int c = 0; c < 2; ++c)
            plan.coords[2 * k + c] = coords[c] + (coords[2 + c] - coords[c]) * fa + (coords[6 + c] - coords[c]) * fb;
    }
    return true;
}

} // namespace plenko
