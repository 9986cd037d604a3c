// The play scene's score label, drawn by the game's own code in a real
// window: it stays whole on screen at any number of digits, and its first
// digit sits where the one-digit label always did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "gameconstants.h"
#include "gamescene.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "plenko/node/text.h"

using namespace plenko;

namespace {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The label's band: its glyphs stand within half a font size of its y.
constexpr int kBandY = skimmo::kWindowHeight - static_cast<int>(skimmo::kScoreBelowTop);
constexpr int kBandHalf = skimmo::kLabelFontSize / 2;

// A label's horizontal extent on a frame: its first and last columns within
// the band, -1 when there is none.
struct Extent {
    int left = -1;
    int right = -1;
};

template <typename IsLabel>
Extent extentWhere(int width, IsLabel isLabel)
{
    Extent extent;
    for (int x = 0; x < width; ++x) {
        for (int y = kBandY - kBandHalf; y <= kBandY + kBandHalf; ++y) {
            if (isLabel(x, y)) {
                if (extent.left < 0)
                    extent.left = x;
                extent.right = x;
                break;
            }
        }
    }
    return extent;
}

// A white label on black.
Extent whiteExtent(const testsupport::Frame& frame)
{
    return extentWhere(frame.width, [&](int x, int y) {
        return frame.channel(x, y, 0) > 220 && frame.channel(x, y, 1) > 220 && frame.channel(x, y, 2) > 220;
    });
}

// A label over a picture: where the frame with it differs from one without.
Extent changedExtent(const testsupport::Frame& with, const testsupport::Frame& without)
{
    return extentWhere(with.width, [&](int x, int y) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(with.channel(x, y, c) - without.channel(x, y, c)) > 60)
                return true;
        return false;
    });
}

// The play scene's one label of its own (the best score's sits in a layer).
Text* scoreLabelOf(Scene* scene)
{
    for (int i = 0; i < scene->getChildCount(); ++i)
        if (Text* label = dynamic_cast<Text*>(scene->getChildAt(i)))
            return label;
    return nullptr;
}

// The game reads its pictures and the font "3.ttf" from the working
// directory: a temporary one with the run folder's art and the font linked
// in.
class ScoreLabelTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The run folder's res/ holds the sheet the build packs as well.
        const std::string res = testsupport::env("PLENKO_RUN_DIR", PLENKO_RES_SOURCE_DIR) + "/res";
        ASSERT_EQ(symlink(res.c_str(), dir.file("res").c_str()), 0);
        ASSERT_EQ(symlink(testsupport::env("PLENKO_FONT_FILE", kSystemFont).c_str(), dir.file("3.ttf").c_str()), 0);
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(ScoreLabelTest, StaysWholeOnScreenAtAnyNumberOfDigitsWithItsLeftEdgeWhereOneDigitsIs)
{
    // Where a one-digit label centred on the score's x always stood.
    Text* reference = Text::create("0");
    reference->setFontSize(skimmo::kLabelFontSize);
    scene->addChild(reference);
    reference->setPosition(skimmo::kScoreX, static_cast<float>(kBandY));
    const Extent oneDigit = whiteExtent(drawFrame());
    ASSERT_GT(oneDigit.left, 0);

    GameScene* game = new GameScene();
    Director::getInstance()->runWithScene(game);
    game->removeScheduleUpdate(); // a still world: only the label changes
    Text* label = scoreLabelOf(game);
    ASSERT_NE(label, nullptr);
    const auto shownNow = [this, label]() {
        const testsupport::Frame with = drawFrame();
        label->setVisible(false);
        const testsupport::Frame without = drawFrame();
        label->setVisible(true);
        return changedExtent(with, without);
    };

    // Found over the sky rather than on black: a pixel of anti-aliased edge
    // may count differently.
    Extent shown = shownNow();
    EXPECT_NEAR(shown.left, oneDigit.left, 1);
    EXPECT_NEAR(shown.right, oneDigit.right, 1);

    int score = 0;
    for (int target : {10, 100, 1000, 10000}) {
        SCOPED_TRACE(target);
        while (score < target) {
            game->addScore();
            ++score;
        }
        const Extent before = shown;
        shown = shownNow();
        EXPECT_NEAR(shown.left, oneDigit.left, 1); // whole: nothing cut at the left edge
        EXPECT_GT(shown.right, before.right + skimmo::kLabelFontSize / 3);
        EXPECT_LT(shown.right, skimmo::kWindowWidth - 1);
    }
}
