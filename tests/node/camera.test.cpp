/*
 * Checks that a scene's camera decides which world pixels reach the 360 x 640 window, by drawing
 * solid-coloured sprites and reading pixels back from the frame. Each test places markers, sets
 * the camera's centre, zoom, rotation, limits or follow target, runs a frame, and compares the
 * picture or the camera's own numbers with hand-worked positions. Following and limits are read
 * after a frame has run, since the tests expect the centre to settle there. The last fixture sends
 * a pointer through the same mapping, so that drawing and hit testing must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/devtools/internal/scenehash.h"
#include "plenko/node/button.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "pointertest.h"
#include "sprite_pictures.h"

using namespace plenko;

namespace {

const testsupport::Rgba kRed{255, 0, 0, 255};
const testsupport::Rgba kGreen{0, 255, 0, 255};
const testsupport::Rgba kBlue{0, 0, 255, 255};

// The window is 360 x 640; the world here is 2000 x 2000 with coloured
// markers far outside the window's own pixels.
class CameraTest : public testsupport::EngineTest {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs with a missing picture
    // or with camera still null.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(20, 20, kRed)));
        ASSERT_TRUE(testsupport::writePng("green.png", testsupport::solidPicture(20, 20, kGreen)));
        ASSERT_TRUE(testsupport::writePng("wide.png", testsupport::solidPicture(60, 10, kBlue)));
        camera = scene->getCamera();
    }

    // The position is the sprite's middle, so a 20 x 20 marker at x 10 covers 0 to 20. Without a
    // parent the sprite goes straight into the scene.
    Sprite* addSprite(const std::string& file, float x, float y, Node* parent = nullptr)
    {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(x, y);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }

    // "red", "green", "blue" or "none" at a window pixel.
    static std::string colourAt(const testsupport::Frame& frame, int x, int y)
    {
        const int r = frame.channel(x, y, 0);
        const int g = frame.channel(x, y, 1);
        const int b = frame.channel(x, y, 2);
        // One channel must be bright and the other two dark, so black background, white and
        // blended edge pixels all come out as "none".
        if (r > 200 && g < 50 && b < 50)
            return "red";
        if (g > 200 && r < 50 && b < 50)
            return "green";
        if (b > 200 && r < 50 && g < 50)
            return "blue";
        return "none";
    }

    testsupport::TempDir dir;
    Camera2D* camera = nullptr;
};

TEST_F(CameraTest, AtRestTheWindowShowsWorldPixelsOneToOne)
{
    addSprite("red.png", 100, 200);
    EXPECT_TRUE(camera->isAtRest());
    // Half of 360 x 640: a camera at rest is centred on the window's own middle, not on the world
    // origin.
    EXPECT_EQ(camera->getCentre().x, 180.0f);
    EXPECT_EQ(camera->getCentre().y, 320.0f);
    const testsupport::Frame frame = drawFrame();
    EXPECT_EQ(colourAt(frame, 100, 200), "red");
    // The fraction must survive exactly: at rest the mapping neither rounds nor shifts a point.
    EXPECT_EQ(camera->worldToScreen(Vec2(100.25f, 200.5f)).x, 100.25f);
}

TEST_F(CameraTest, MovedZoomedAndTurnedItShowsAWorldLargerThanTheWindow)
{
    addSprite("red.png", 1500, 1200);
    addSprite("wide.png", 1500, 1300);
    camera->setCentre(1500, 1250);
    testsupport::Frame frame = drawFrame();
    // 1500,1200 is 50 below the centre; the wide bar 50 above.
    EXPECT_EQ(colourAt(frame, 180, 270), "red");
    // The bar is 60 wide, so it reaches 30 to each side of x 180: 25 is inside it and 35 is past
    // its end.
    EXPECT_EQ(colourAt(frame, 180 + 25, 370), "blue");
    EXPECT_EQ(colourAt(frame, 180 + 35, 370), "none");

    camera->setZoom(2.0f);
    frame = drawFrame();
    // Twice as far from the centre and twice as large: the red square
    // spans 160..200 around y 220.
    EXPECT_EQ(colourAt(frame, 162, 220), "red");
    EXPECT_EQ(colourAt(frame, 198, 220), "red");
    // The square has moved from y 270 to y 220, where it spans 200 to 240, so its old place must
    // be empty.
    EXPECT_EQ(colourAt(frame, 180, 270), "none");
    // Doubled, the bar reaches 60 to each side and sits 100 above the middle, at y 420.
    EXPECT_EQ(colourAt(frame, 180 + 55, 420), "blue");

    // Turned a quarter counterclockwise, the world turns clockwise: what
    // was above the centre is now to its right, and the wide bar stands up.
    camera->setZoom(1.0f);
    // The zoom goes back to 1 first, so the offsets below are the unzoomed 50 pixels again, now
    // along x.
    camera->setRotation(90.0f);
    frame = drawFrame();
    EXPECT_EQ(colourAt(frame, 230, 320), "blue");
    EXPECT_EQ(colourAt(frame, 230, 320 + 25), "blue");
    // Upright, the bar is only 10 wide and ends 5 from x 230, while it still reaches 30 up and
    // down.
    EXPECT_EQ(colourAt(frame, 230 + 10, 320), "none");
    EXPECT_EQ(colourAt(frame, 130, 320), "red");
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen)
{
    struct Case {
        Vec2 centre;
        float zoom;
        float rotation;
    };
    const Case cases[] = {
        {Vec2(180, 320), 1.0f, 0.0f},  {Vec2(1234.5f, -77.25f), 1.0f, 0.0f}, {Vec2(600, 900), 2.0f, 0.0f},
        {Vec2(600, 900), 0.5f, 30.0f}, {Vec2(-40, 10), 3.0f, -135.0f},
    };
    // The last point lies outside the window: the inverse has to hold there too, not just for
    // visible pixels.
    const Vec2 points[] = {Vec2(0, 0), Vec2(359, 639), Vec2(17.5f, 400.25f), Vec2(-200, 1000)};
    for (const Case& c : cases) {
        // One camera serves all the cases, so each pass sets all three values and nothing carries
        // over from the previous case.
        camera->setCentre(c.centre);
        camera->setZoom(c.zoom);
        camera->setRotation(c.rotation);
        // The centre of the view is the window's middle.
        const Vec2 middle = camera->worldToScreen(c.centre);
        EXPECT_NEAR(middle.x, 180.0f, 1e-3f);
        EXPECT_NEAR(middle.y, 320.0f, 1e-3f);
        for (const Vec2& p : points) {
            const Vec2 back = camera->worldToScreen(camera->screenToWorld(p));
            EXPECT_NEAR(back.x, p.x, 2e-3f) << "zoom " << c.zoom << " rotation " << c.rotation;
            EXPECT_NEAR(back.y, p.y, 2e-3f) << "zoom " << c.zoom << " rotation " << c.rotation;
        }
    }
}

TEST_F(CameraTest, NodesKeptOutOfTheCameraStayInWindowPixels)
{
    Node* hud = Node::create();
    hud->setKeptOutOfCamera(true);
    scene->addChild(hud);
    addSprite("green.png", 20, 20, hud);
    addSprite("red.png", 20, 60);
    // With this view the red sprite at world x 20 would land at 180 + (20 - 1180) * 2 = -2140, far
    // off the window, while the green one under hud keeps its place.
    camera->setCentre(180 + 1000, 320);
    camera->setZoom(2.0f);
    const testsupport::Frame frame = drawFrame();
    EXPECT_EQ(colourAt(frame, 20, 20), "green");
    EXPECT_EQ(colourAt(frame, 20, 60), "none");
}

TEST_F(CameraTest, LimitsKeepTheViewInsideTheLevel)
{
    // Markers just outside a level of 0..1000 x 0..640.
    addSprite("red.png", -10, 320);
    addSprite("red.png", 1010, 320);
    addSprite("green.png", 10, 320);
    Node* player = Node::create();
    scene->addChild(player);
    // The level is exactly as high as the window, so at zoom 1 the only centre y that fits is 320,
    // wherever the player goes.
    camera->setLimits(Rect(0, 0, 1000, 640));
    camera->follow(player);

    player->setPosition(5, 500);
    testsupport::Frame frame = drawFrame();
    // The player at x 5 asks for a view starting at -175; the nearest centre that keeps the left
    // edge at 0 is 180.
    EXPECT_EQ(camera->getCentre().x, 180.0f);
    EXPECT_EQ(camera->getCentre().y, 320.0f);
    EXPECT_EQ(colourAt(frame, 0, 320), "green");

    player->setPosition(990.5f, 100);
    frame = drawFrame();
    // 1000 - 360 / 2 = 820, so the window shows world x 640 to 1000 and the red marker, which
    // starts at 1000, stays just out of sight.
    EXPECT_EQ(camera->getCentre().x, 820.0f);
    EXPECT_EQ(colourAt(frame, 359, 320), "none");
    EXPECT_EQ(colourAt(frame, 345, 320), "none");

    // Zoomed out past the level's width, the view is centred on it.
    camera->setZoom(0.25f);
    frame = drawFrame();
    // At zoom 0.25 the view is 1440 x 2560 world pixels, larger than the level both ways, so no
    // centre can satisfy the limits and the level's middle is taken.
    EXPECT_EQ(camera->getCentre().x, 500.0f);
    EXPECT_EQ(camera->getCentre().y, 320.0f);
}

TEST_F(CameraTest, FollowMovesOnlyPastTheDeadZoneAndEasesWithSmoothing)
{
    Node* player = Node::create();
    player->setPosition(180, 320);
    scene->addChild(player);
    // The box is centred on the view, so the player may stray 50 sideways and 30 up or down before
    // the camera moves.
    camera->follow(player, Vec2(100, 60));
    player->setPosition(220, 340); // inside the 100 x 60 box
    testsupport::runFrame();
    EXPECT_EQ(camera->getCentre().x, 180.0f);
    EXPECT_EQ(camera->getCentre().y, 320.0f);
    player->setPosition(300, 250); // 70 past the right edge, 10 below
    testsupport::runFrame();
    // The camera moves just enough to put the player on the box's edge: 300 - 50 = 250 across and
    // 250 + 30 = 280 down.
    EXPECT_FLOAT_EQ(camera->getCentre().x, 250.0f);
    EXPECT_FLOAT_EQ(camera->getCentre().y, 280.0f);

    // An empty dead zone makes the camera aim at the player itself; 0.5 is the time constant in
    // seconds of the easing.
    camera->follow(player, Vec2(), 0.5f);
    player->setPosition(1250, 280);
    testsupport::runFrame();
    // One step of 1/60 s covers 1 - e^(-1/30) of the way.
    const float share = 1.0f - std::exp(-1.0f / 30.0f);
    EXPECT_NEAR(camera->getCentre().x, 250.0f + 1000.0f * share, 1e-2f);
    // Ten seconds are twenty time constants, which leaves about a millionth of the 1000 pixel gap.
    testsupport::runFrames(600);
    EXPECT_NEAR(camera->getCentre().x, 1250.0f, 1e-2f);
    EXPECT_NEAR(camera->getCentre().y, 280.0f, 1e-2f);
}

TEST_F(CameraTest, AFollowedSpriteLandsOnWholePixelsWhileTheCameraMovesByFractions)
{
    // Columns of one pixel, black and white: drawn a fraction off the pixel
    // grid (smooth filtering) they come out grey.
    testsupport::Picture stripes = testsupport::solidPicture(16, 16, {0, 0, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 2)
            stripes.at(x, y) = {255, 255, 255, 255};
    ASSERT_TRUE(testsupport::writePng("stripes.png", stripes));
    Sprite* player = addSprite("stripes.png", 400.3f, 700.6f);
    camera->setCentre(player->getPosition());
    camera->follow(player, Vec2(), 0.25f);
    // Guards the test's own premise: if the centre were always whole, the sprite would land on
    // whole pixels without showing anything about fractional camera movement.
    bool sawFraction = false;
    for (int frameIndex = 0; frameIndex < 20; ++frameIndex) {
        // Steps of 1.37 and 0.71 give the player a different fraction from frame to frame, so one
        // lucky alignment cannot carry the test.
        player->setPosition(400.3f + 1.37f * static_cast<float>(frameIndex), 700.6f + 0.71f * frameIndex);
        const testsupport::Frame frame = drawFrame();
        const Vec2 centre = camera->getCentre();
        sawFraction = sawFraction || centre.x != std::round(centre.x) || centre.y != std::round(centre.y);
        // Where the camera says the sprite's bottom-left corner is.
        const Vec2 corner = camera->worldToScreen(player->getPosition() - Vec2(8, 8));
        ASSERT_NEAR(corner.x, std::round(corner.x), 1e-3f);
        ASSERT_NEAR(corner.y, std::round(corner.y), 1e-3f);
        const int left = static_cast<int>(std::round(corner.x));
        const int bottom = static_cast<int>(std::round(corner.y));
        for (int y = bottom; y < bottom + 16; ++y) {
            for (int x = left; x < left + 16; ++x) {
                // Even columns are white, counted from the sprite's left edge, so a shift of a
                // single pixel would swap black and white and fail.
                const int expected = (x - left) % 2 == 0 ? 255 : 0;
                ASSERT_TRUE(testsupport::colourNear(frame, x, y, expected, expected, expected, 2))
                    << "frame " << frameIndex;
            }
        }
    }
    EXPECT_TRUE(sawFraction);
}

TEST_F(CameraTest, TheCameraIsPartOfTheScenesHash)
{
    addSprite("red.png", 50, 50);
    const std::uint64_t still = SceneHash(scene).total();
    camera->setCentre(181, 320);
    const std::uint64_t moved = SceneHash(scene).total();
    EXPECT_NE(moved, still);
    // The centre is put back before the zoom changes, so each comparison with still differs in a
    // single camera value.
    camera->setCentre(180, 320);
    camera->setZoom(1.5f);
    EXPECT_NE(SceneHash(scene).total(), still);
    EXPECT_NE(SceneHash(scene).total(), moved);
    camera->setZoom(1.0f);
    camera->setRotation(3.0f);
    EXPECT_NE(SceneHash(scene).total(), still);
    camera->setRotation(0.0f);
    // With all three values restored the hash must return too: it depends on the camera's present
    // state, not on the changes made along the way.
    EXPECT_EQ(SceneHash(scene).total(), still);
}

// A button in the world, pressed where the camera shows it.
class CameraButtonTest : public testsupport::PointerTest {
protected:
    testsupport::TempDir dir;
};

TEST_F(CameraButtonTest, AButtonUnderAMovedZoomedCameraIsHitWhereItIsShown)
{
    ASSERT_TRUE(testsupport::writePng("normal.png", testsupport::solidPicture(40, 40, kRed)));
    ASSERT_TRUE(testsupport::writePng("pressed.png", testsupport::solidPicture(40, 40, kGreen)));
    int calls = 0;
    Button* button = Button::create("normal.png", "pressed.png", [&calls](Node*) { ++calls; });
    button->setPosition(1500, 900);
    scene->addChild(button);
    Camera2D* camera = scene->getCamera();
    camera->setCentre(1500 - 60, 900 + 100);
    camera->setZoom(2.0f);
    // Shown at 180 + 120, 320 - 200, 80 pixels wide.
    const Vec2 shown = camera->worldToScreen(Vec2(1500, 900));
    // 30 pixels from the shown middle is inside the doubled button, which reaches 40, but outside
    // its unzoomed half width of 20, so a hit test that ignored the zoom would miss.
    const int x = static_cast<int>(shown.x) + 30;
    const int y = static_cast<int>(shown.y) - 30;
    pointer.moveTo(x, y);
    testsupport::runFrame();
    pointer.press();
    testsupport::runFrame();
    const testsupport::Frame frame = drawFrame();
    // Green is the pressed picture, so the press has registered while the pointer is still down;
    // the callback is counted after the release.
    EXPECT_TRUE(testsupport::colourNear(frame, x, y, 0, 255, 0, 10));
    pointer.release();
    testsupport::runFrames(2);
    EXPECT_EQ(calls, 1);

    // Just past its shown edge, nothing is hit.
    pointer.moveTo(static_cast<int>(shown.x) - 42, y);
    testsupport::runFrame();
    pointer.press();
    testsupport::runFrame();
    pointer.release();
    testsupport::runFrames(2);
    EXPECT_EQ(calls, 1);
}

} // namespace
