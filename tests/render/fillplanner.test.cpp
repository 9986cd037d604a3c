// The fill-saving decision as numbers alone: which quads are drawn whole,
// without blending, cut to their visible texels or split into an unblended
// interior and blended rims, for a 360 x 640 design shown one to one. The
// pixels these plans leave are checked against the one-at-a-time frames in
// quadbatch.test.cpp; here each rule and its edges are, without a window.
#include <gtest/gtest.h>

#include <string>

#include "plenko/render/internal/fillplanner.h"

using namespace plenko;

namespace {

const DeviceMapping kMapping(Vec2(360.0f, 640.0f));

// A whole picture of its own: (s, t) of the bottom-left, bottom-right,
// top-right, top-left corners, its top row at t = 0.
const float kCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

struct Quad {
    Vec2 window[4];
    float device[8];
};

// An upright quad from (x, y) up and right, of the given size.
Quad upright(float x, float y, float width, float height)
{
    Quad quad{{Vec2(x, y), Vec2(x + width, y), Vec2(x + width, y + height), Vec2(x, y + height)}, {}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 device = kMapping.toDevice(quad.window[k]);
        quad.device[2 * k] = device.x;
        quad.device[2 * k + 1] = device.y;
    }
    return quad;
}

// The same quad turned a quarter counterclockwise about its bottom-left
// corner: the picture's bottom edge runs up the window.
Quad sideways(float x, float y, float width, float height)
{
    Quad quad = upright(x, y, width, height);
    quad.window[1] = Vec2(x, y + width);
    quad.window[2] = Vec2(x - height, y + width);
    quad.window[3] = Vec2(x - height, y);
    return quad;
}

ShownPicture picture(float width, float height, bool opaque, const Rect& visible)
{
    ShownPicture shown;
    shown.region = Rect(0.0f, 0.0f, width, height);
    shown.coverage.opaque = opaque;
    shown.coverage.visible = visible;
    shown.coverage.texelPerPixel = true;
    return shown;
}

ShownPicture opaquePicture(float width, float height)
{
    return picture(width, height, true, Rect(0.0f, 0.0f, width, height));
}

FillPlan planFor(const Quad& quad, const ShownPicture& shown, float alpha = 1.0f)
{
    return FillPlanner(kMapping).plan(quad.window, quad.device, kCoords, alpha, shown);
}

std::string wayName(FillPlan::Way way)
{
    switch (way) {
    case FillPlan::Way::Whole:
        return "whole";
    case FillPlan::Way::Unblended:
        return "unblended";
    case FillPlan::Way::Trimmed:
        return "trimmed";
    case FillPlan::Way::Split:
        return "split";
    }
    return "?";
}

ShownPicture turnedMargins()
{
    ShownPicture shown = picture(10, 8, false, Rect(2, 1, 5, 4));
    shown.storedTurned = true;
    return shown;
}

ShownPicture fractionalMargins()
{
    ShownPicture shown = picture(10, 8, false, Rect(2, 1, 5, 4));
    shown.region = Rect(0.5f, 0.0f, 10.0f, 8.0f);
    return shown;
}

} // namespace

TEST(FillPlanner, ChoosesTheWayEachQuadIsDrawn)
{
    const struct {
        const char* what;
        Quad quad;
        ShownPicture shown;
        float alpha;
        FillPlan::Way way;
    } cases[] = {
        {"a picture without margins that is not opaque", upright(100, 200, 10, 8),
         picture(10, 8, false, Rect(0, 0, 10, 8)), 1.0f, FillPlan::Way::Whole},
        {"opaque, a texel per pixel on whole pixels", upright(100, 200, 10, 8), opaquePicture(10, 8), 1.0f,
         FillPlan::Way::Unblended},
        {"the same turned a quarter", sideways(100, 200, 10, 8), opaquePicture(10, 8), 1.0f, FillPlan::Way::Unblended},
        {"the same faded", upright(100, 200, 10, 8), opaquePicture(10, 8), 0.5f, FillPlan::Way::Whole},
        {"opaque, half a pixel off", upright(100.5f, 200, 10, 8), opaquePicture(10, 8), 1.0f, FillPlan::Way::Whole},
        {"opaque, shown a little larger", upright(100, 200, 11, 8), opaquePicture(10, 8), 1.0f, FillPlan::Way::Whole},
        {"margins, a texel per pixel on whole pixels", upright(100, 200, 10, 8),
         picture(10, 8, false, Rect(2, 1, 5, 4)), 1.0f, FillPlan::Way::Trimmed},
        {"margins, faded: trimming blends anyway", upright(100, 200, 10, 8), picture(10, 8, false, Rect(2, 1, 5, 4)),
         0.3f, FillPlan::Way::Trimmed},
        {"margins, off whole pixels", upright(100, 200.25f, 10, 8), picture(10, 8, false, Rect(2, 1, 5, 4)), 1.0f,
         FillPlan::Way::Whole},
        {"margins of a region stored turned", upright(100, 200, 10, 8), turnedMargins(), 1.0f, FillPlan::Way::Whole},
        {"margins of a region off whole texels", upright(100, 200, 10, 8), fractionalMargins(), 1.0f,
         FillPlan::Way::Whole},
        {"nothing visible at all", upright(100, 200, 10, 8), picture(10, 8, false, Rect(0, 0, 0, 0)), 1.0f,
         FillPlan::Way::Trimmed},
        {"opaque and large, magnified three times", upright(30, 40, 300, 300), opaquePicture(100, 100), 1.0f,
         FillPlan::Way::Split},
        {"the same faded", upright(30, 40, 300, 300), opaquePicture(100, 100), 0.99f, FillPlan::Way::Whole},
        {"opaque and magnified but small", upright(30, 40, 120, 120), opaquePicture(40, 40), 1.0f,
         FillPlan::Way::Whole},
        {"large with margins, magnified", upright(30, 40, 300, 300), picture(100, 100, false, Rect(5, 5, 90, 90)), 1.0f,
         FillPlan::Way::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wayName(planFor(c.quad, c.shown, c.alpha).way), wayName(c.way));
    }
}

// Quads that sample each texel at its centre may be sampled nearest: one
// texel per pixel on whole pixels along the axes, whatever the picture's
// coverage, and only when the texture holds the picture's own pixels.
TEST(FillPlanner, SaysWhichQuadsSampleTexelCentres)
{
    ShownPicture rescaled = picture(10, 8, false, Rect(0, 0, 10, 8));
    rescaled.coverage.texelPerPixel = false;
    const struct {
        const char* what;
        Quad quad;
        ShownPicture shown;
        bool texelCentres;
    } cases[] = {
        {"without margins, not opaque", upright(100, 200, 10, 8), picture(10, 8, false, Rect(0, 0, 10, 8)), true},
        {"opaque", upright(100, 200, 10, 8), opaquePicture(10, 8), true},
        {"with margins (trimmed)", upright(100, 200, 10, 8), picture(10, 8, false, Rect(2, 1, 5, 4)), true},
        {"turned a quarter", sideways(100, 200, 10, 8), opaquePicture(10, 8), true},
        {"half a pixel off", upright(100.5f, 200, 10, 8), opaquePicture(10, 8), false},
        {"shown a little larger", upright(100, 200, 11, 8), opaquePicture(10, 8), false},
        {"magnified", upright(30, 40, 300, 300), opaquePicture(100, 100), false},
        {"rescaled for its upload", upright(100, 200, 10, 8), rescaled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(planFor(c.quad, c.shown).texelCentres, c.texelCentres);
    }
}

TEST(FillPlanner, TrimsToTheVisibleTexelsWithTheirOwnTextureCoordinates)
{
    // Texels 2 to 7 across and 1 to 5 down of a 10 x 8 picture: from its
    // bottom edge, rows 3 to 7.
    const FillPlan plan = planFor(upright(100, 200, 10, 8), picture(10, 8, false, Rect(2, 1, 5, 4)));
    ASSERT_EQ(wayName(plan.way), "trimmed");
    const Vec2 corners[4] = {Vec2(102, 203), Vec2(107, 203), Vec2(107, 207), Vec2(102, 207)};
    const float coords[8] = {0.2f, 0.625f, 0.7f, 0.625f, 0.7f, 0.125f, 0.2f, 0.125f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Vec2 device = kMapping.toDevice(corners[k]);
        EXPECT_EQ(plan.device[2 * k], device.x);
        EXPECT_EQ(plan.device[2 * k + 1], device.y);
        EXPECT_FLOAT_EQ(plan.coords[2 * k], coords[2 * k]);
        EXPECT_FLOAT_EQ(plan.coords[2 * k + 1], coords[2 * k + 1]);
    }
}

TEST(FillPlanner, APictureWithNothingVisibleShrinksToItsLastCorner)
{
    const Quad quad = upright(100, 200, 10, 8);
    const FillPlan plan = planFor(quad, picture(10, 8, false, Rect(3, 3, 0, 0)));
    ASSERT_EQ(wayName(plan.way), "trimmed");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(plan.device[2 * k], quad.device[6]);
        EXPECT_EQ(plan.device[2 * k + 1], quad.device[7]);
        EXPECT_EQ(plan.coords[2 * k], kCoords[6]);
        EXPECT_EQ(plan.coords[2 * k + 1], kCoords[7]);
    }
}

TEST(FillPlanner, SplitsAtHalfATexelAndTheMarginInsideThePicturesEdgeAndStopsAtTheWindow)
{
    const struct {
        const char* what;
        Quad quad;
        PixelBox interior;
        PixelBox covered;
    } cases[] = {
        // Three pixels a texel: pixel 31 samples exactly half a texel in,
        // where the filter still reaches the edge; the margin leaves it to
        // the rims, so the interior starts at 32 and ends after 327.
        {"inside the window", upright(30, 40, 300, 300), {32, 42, 328, 338}, {30, 40, 330, 340}},
        {"reaching past the left and bottom edges", upright(-50, -20, 300, 300), {0, 0, 248, 278}, {0, 0, 250, 280}},
        {"at a fraction of a pixel", upright(30.25f, 40.75f, 300, 300), {32, 42, 329, 339}, {30, 40, 331, 341}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FillPlan plan = planFor(c.quad, opaquePicture(100, 100));
        ASSERT_EQ(wayName(plan.way), "split");
        EXPECT_EQ(plan.interior.left, c.interior.left);
        EXPECT_EQ(plan.interior.bottom, c.interior.bottom);
        EXPECT_EQ(plan.interior.right, c.interior.right);
        EXPECT_EQ(plan.interior.top, c.interior.top);
        EXPECT_EQ(plan.covered.left, c.covered.left);
        EXPECT_EQ(plan.covered.bottom, c.covered.bottom);
        EXPECT_EQ(plan.covered.right, c.covered.right);
        EXPECT_EQ(plan.covered.top, c.covered.top);
    }
}
