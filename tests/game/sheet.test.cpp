// The bird's frames and the pipes, drawn from the sheet the build packs into
// the run folder and from their own files, where the game puts them: the
// sheet must not change the picture on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "gameconstants.h"
#include "plenko/base/refptr.h"
#include "plenko/node/sprite.h"
#include "plenko/render/spritesheet.h"

using namespace plenko;

using testsupport::Frame;

namespace {

class SkimmoSheetTest : public testsupport::EngineTest {
protected:
    Frame drawAlone(Sprite* sprite, const Vec2& position, float scale = 1.0f)
    {
        sprite->setPosition(position);
        sprite->setScale(scale);
        scene->addChild(sprite);
        const Frame frame = drawFrame();
        scene->removeAllChildren(true);
        return frame;
    }
};

} // namespace

TEST_F(SkimmoSheetTest, DrawsTheBirdAndThePipesAsTheirOwnFilesDo)
{
    const std::string res = testsupport::env("PLENKO_RUN_DIR", "build/skimmo") + "/res/";
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create(res + "skimmo.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    // Where the scenes put them: the bird on the title and in play, as it
    // sinks and flaps; the pipes anywhere along their way, whole and half
    // off screen. The game draws them only at whole pixels and their own
    // size, where each pixel samples one texel's centre; the last two places
    // (between pixels, magnified) filter across the frames' rims.
    struct Place {
        Vec2 position;
        float scale;
    };
    const Place places[] = {
        {Vec2(180, 420), 1.0f},       {Vec2(80, 420), 1.0f},        {Vec2(80, 377), 1.0f},
        {Vec2(80, 13), 1.0f},         {Vec2(400, 0), 1.0f},         {Vec2(400, skimmo::kPairGap), 1.0f},
        {Vec2(247, 133), 1.0f},       {Vec2(-17, 633), 1.0f},       {Vec2(349, 180), 1.0f},
        {Vec2(180.5f, 320.5f), 1.0f}, {Vec2(181.3f, 300.6f), 1.5f},
    };
    // Where the game draws them, a frame of the sheet fills the pixels its
    // own file does within a level. Between pixels, the software renderer's
    // fast path for rectangles (a window without a depth buffer) filters
    // with 8-bit weights, which round a frame's rim in the larger sheet one
    // more level apart.
    constexpr std::size_t kGamePlaces = sizeof places / sizeof places[0] - 2;
    int largestWhereTheGameDraws = 0;
    int largestBetweenPixels = 0;
    for (const char* name : {"b1.png", "b2.png", "b3.png", "pipe_down.png", "pipe_up.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sheet->hasFrame(name));
        for (std::size_t i = 0; i < sizeof places / sizeof places[0]; ++i) {
            const Place& place = places[i];
            const Frame alone = drawAlone(Sprite::create(res + name), place.position, place.scale);
            const Frame packed = drawAlone(Sprite::createFromSheet(sheet.get(), name), place.position, place.scale);
            int& largest = i < kGamePlaces ? largestWhereTheGameDraws : largestBetweenPixels;
            largest = std::max(largest, testsupport::largestColourDifference(alone, packed));
        }
    }
    std::cout << "largest difference of any channel: " << largestWhereTheGameDraws << " where the game draws, "
              << largestBetweenPixels << " between pixels" << std::endl;
    EXPECT_LE(largestWhereTheGameDraws, 1);
    EXPECT_LE(largestBetweenPixels, 2);
}

// The play field as the play scene lays it out, pipes part off screen: from
// the sheet, bird and pipes share one texture and go to GL together.
TEST_F(SkimmoSheetTest, DrawsThePlayFieldAsTheLooseFilesDid)
{
    const std::string res = testsupport::env("PLENKO_RUN_DIR", "build/skimmo") + "/res/";
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create(res + "skimmo.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    struct Placed {
        const char* name;
        Vec2 position;
    };
    const Placed field[] = {{"pipe_down.png", Vec2(7, 100 + skimmo::kPairGap)},
                            {"pipe_up.png", Vec2(7, 100)},
                            {"pipe_down.png", Vec2(257, 37 + skimmo::kPairGap)},
                            {"pipe_up.png", Vec2(257, 37)},
                            {"b2.png", Vec2(80, 320)}};
    Frame frames[2];
    for (int fromSheet = 0; fromSheet < 2; ++fromSheet) {
        Sprite* background = Sprite::create(res + "bg_day.png");
        background->setPosition(skimmo::kWindowWidth / 2.0f, skimmo::kWindowHeight / 2.0f);
        background->setScale(skimmo::kBackgroundScale);
        scene->addChild(background);
        for (const Placed& placed : field) {
            Sprite* sprite =
                fromSheet ? Sprite::createFromSheet(sheet.get(), placed.name) : Sprite::create(res + placed.name);
            sprite->setPosition(placed.position);
            scene->addChild(sprite);
        }
        frames[fromSheet] = drawFrame();
        scene->removeAllChildren(true);
    }
    const int largest = testsupport::largestColourDifference(frames[0], frames[1]);
    std::cout << "largest difference of any channel: " << largest << std::endl;
    EXPECT_LE(largest, 1);
}
