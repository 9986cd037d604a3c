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

int largestDifference(const Frame& a, const Frame& b)
{
    if (a.pixels.size() != b.pixels.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3)
            largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

class SkimmoSheetTest : public testsupport::EngineTest {
protected:
    Frame drawAlone(Sprite* sprite, const Vec2& position)
    {
        sprite->setPosition(position);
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
    // off screen.
    const Vec2 places[] = {Vec2(180, 420), Vec2(80, 420),  Vec2(80, 377),
                           Vec2(80, 13),   Vec2(400, 0),   Vec2(400, skimmo::kPairGap),
                           Vec2(247, 133), Vec2(-17, 633), Vec2(349, 180)};
    int largest = 0;
    for (const char* name : {"b1.png", "b2.png", "b3.png", "pipe_down.png", "pipe_up.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sheet->hasFrame(name));
        for (const Vec2& place : places) {
            const Frame alone = drawAlone(Sprite::create(res + name), place);
            const Frame packed = drawAlone(Sprite::createFromSheet(sheet.get(), name), place);
            largest = std::max(largest, largestDifference(alone, packed));
        }
    }
    std::cout << "largest difference of any channel: " << largest << std::endl;
    EXPECT_LE(largest, 1);
}
