#include <gtest/gtest.h>

#include <string>

#include "plenko/base/internal/window/letterbox.h"

using namespace plenko;

namespace {

struct Case {
    int frameWidth;
    int frameHeight;
    int x, y, width, height; // the expected viewport
};

std::string name(const Case& c)
{
    return std::to_string(c.frameWidth) + " x " + std::to_string(c.frameHeight);
}

// A 360 x 640 design in frames of every shape.
const Case kCases[] = {
    {360, 640, 0, 0, 360, 640},      // the window as opened: no bars
    {720, 640, 180, 0, 360, 640},    // wider, same height: side bars, unscaled
    {1024, 768, 296, 0, 432, 768},   // a full screen: scaled 1.2, side bars
    {1920, 1080, 656, 0, 608, 1080}, // scaled 1.6875: 607.5 wide, rounded
    {270, 700, 0, 110, 270, 480},    // taller: shrunk to 0.75, bars top and bottom
    {720, 1280, 0, 0, 720, 1280},    // twice the size: scaled, no bars
    {361, 640, 0, 0, 360, 640},      // an odd pixel over: it goes to the right
    {360, 641, 0, 0, 360, 640},      // likewise to the top
};

} // namespace

TEST(Letterbox, ScalesTheDesignToFitCentredWithBars)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(name(c));
        const Letterbox box(360, 640, c.frameWidth, c.frameHeight);
        EXPECT_EQ(box.viewportX(), c.x);
        EXPECT_EQ(box.viewportY(), c.y);
        EXPECT_EQ(box.viewportWidth(), c.width);
        EXPECT_EQ(box.viewportHeight(), c.height);
        EXPECT_EQ(box.fillsFrame(), c.width == c.frameWidth && c.height == c.frameHeight);
    }
}

// Whole factors for pixel art: each design pixel a square of frame pixels,
// bars all around where the frame is not a multiple.
TEST(Letterbox, WholeNumbersScaleByTheLargestWholeFactorThatFits)
{
    const struct {
        int designWidth, designHeight;
        Case frame;
    } cases[] = {
        {200, 150, {1024, 768, 12, 9, 1000, 750}},  // factor 5, bars on all four sides
        {200, 150, {400, 300, 0, 0, 400, 300}},     // exactly 2: no bars
        {200, 150, {399, 300, 99, 75, 200, 150}},   // not quite 2 on x: 1
        {360, 640, {1024, 768, 332, 64, 360, 640}}, // 1.2 fits: 1, unscaled
        {360, 640, {270, 700, 0, 110, 270, 480}},   // smaller than the design: shrunk as Fit does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.frame));
        const Letterbox box(c.designWidth, c.designHeight, c.frame.frameWidth, c.frame.frameHeight,
                            ScaleMode::WholeNumbers);
        EXPECT_EQ(box.viewportX(), c.frame.x);
        EXPECT_EQ(box.viewportY(), c.frame.y);
        EXPECT_EQ(box.viewportWidth(), c.frame.width);
        EXPECT_EQ(box.viewportHeight(), c.frame.height);
    }
    // A frame point maps back through the whole factor.
    const Letterbox box(200, 150, 1024, 768, ScaleMode::WholeNumbers);
    EXPECT_EQ(box.designX(12 + 5 * 7), 7.0);
    EXPECT_EQ(box.designY(9 + 5 * 3), 3.0);
}

// The picture's corners (frame pixels, y down from the frame's top) land on
// the design's corners, and a point over a bar lands outside the design,
// unclamped, so nothing laid out in the design is hit from there.
TEST(Letterbox, FramePointsMapBackToDesignPixels)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(name(c));
        const Letterbox box(360, 640, c.frameWidth, c.frameHeight);
        const int top = c.frameHeight - c.height - c.y;
        EXPECT_NEAR(box.designX(c.x), 0.0, 1e-9);
        EXPECT_NEAR(box.designY(top), 0.0, 1e-9);
        EXPECT_NEAR(box.designX(c.x + c.width), 360.0, 1e-9);
        EXPECT_NEAR(box.designY(top + c.height), 640.0, 1e-9);
        EXPECT_NEAR(box.designX(c.frameWidth / 2.0), 180.0, 1.0);
        EXPECT_NEAR(box.designY(c.frameHeight / 2.0), 320.0, 1.0);
    }
    const Letterbox wide(360, 640, 1024, 768);
    EXPECT_NEAR(wide.designX(0), -296 / 1.2, 1e-9);
    EXPECT_NEAR(wide.designX(1023), (1023 - 296) / 1.2, 1e-9);
    EXPECT_GT(wide.designX(1023), 360.0);
    const Letterbox tall(360, 640, 270, 700);
    EXPECT_NEAR(tall.designY(0), -110 / 0.75, 1e-9);
    EXPECT_GT(tall.designY(699), 640.0);
}

// Unscaled, input must reach the game exactly as the window system gave it,
// fractions included; a frame with no size (a minimised window) or a design
// with none has nothing to fit and maps likewise.
TEST(Letterbox, WithoutScalingEveryPointMapsToItself)
{
    const Letterbox fits[] = {Letterbox(360, 640, 360, 640), Letterbox(360, 640, 0, 0), Letterbox(0, 640, 500, 500),
                              Letterbox()};
    const double points[] = {0.0, 10.25, 333.333, -4.5, 639.999, 1e6};
    for (const Letterbox& box : fits) {
        EXPECT_TRUE(box.fillsFrame());
        EXPECT_EQ(box.viewportX(), 0);
        EXPECT_EQ(box.viewportY(), 0);
        for (double p : points) {
            EXPECT_EQ(box.designX(p), p);
            EXPECT_EQ(box.designY(p), p);
        }
    }
    EXPECT_EQ(Letterbox(360, 640, 0, 0).viewportWidth(), 0);
    EXPECT_EQ(Letterbox(0, 640, 500, 400).viewportWidth(), 500);
    EXPECT_EQ(Letterbox(0, 640, 500, 400).viewportHeight(), 400);
}
