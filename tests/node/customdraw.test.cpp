/*
 * Checks that GL state changed by a custom draw() does not leak into what the engine draws. One
 * helper node upsets the state on purpose, another records the state it finds on entry, and both
 * sit among ordinary nodes in the scene. The tests compare frames pixel by pixel, read back the
 * recorded states, and look at the background colour. Two frames in a row are drawn where it
 * matters, so that what the last node leaves behind meets the start of the next frame.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/color4b.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A game's own draw() that leaves GL as differently as it can in the state
// the engine draws with, but draws nothing itself.
class Careless : public Node {
public:
    static Careless* create()
    {
        Careless* node = new Careless;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        // While inactive the node stays in the tree but leaves GL alone, so a reference frame and
        // a disturbed frame come from the same scene.
        if (active) {
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glEnable(GL_ALPHA_TEST);
            // With this test left on, fragments of alpha 0.5 or more are thrown away, so opaque
            // pictures would vanish.
            glAlphaFunc(GL_LESS, 0.5f);
            glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
            glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
            // Both matrices are multiplied, not replaced, so without a reset the changes would
            // pile up from node to node. The projection matrix is also left as the current one,
            // which catches code that assumes the modelview mode.
            glMatrixMode(GL_MODELVIEW);
            glTranslatef(0.3f, 0.2f, 0.0f);
            glMatrixMode(GL_PROJECTION);
            glOrtho(0, 360, 0, 640, -1, 1);
        }
        // The base draw comes last, so it too runs under the changed state.
        Node::draw();
    }
    bool active = false;
};

// What a custom draw() may count on when it starts (node.h): texturing on,
// blending and the alpha test off, both matrices the identity.
class EntryStateWitness : public Node {
public:
    static EntryStateWitness* create()
    {
        EntryStateWitness* node = new EntryStateWitness;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        GLfloat projection[16];
        GLfloat modelview[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        bool identity = true;
        for (int i = 0; i < 16; ++i) {
            // In a 4 x 4 matrix stored as 16 values the diagonal lies at indices 0, 5, 10 and 15,
            // the multiples of 5. The comparison is exact: a matrix that is only nearly the
            // identity counts as moved.
            const float one = i % 5 == 0 ? 1.0f : 0.0f;
            identity = identity && projection[i] == one && modelview[i] == one;
        }
        // The state is kept as words, so a failed comparison names the setting that was wrong.
        std::string state;
        state += glIsEnabled(GL_TEXTURE_2D) ? "texturing " : "no-texturing ";
        state += glIsEnabled(GL_BLEND) ? "blend " : "no-blend ";
        state += glIsEnabled(GL_ALPHA_TEST) ? "alpha-test " : "no-alpha-test ";
        state += identity ? "identity" : "moved";
        seen.push_back(state);
        Node::draw();
    }
    std::vector<std::string> seen;
};

// Returns the largest difference of any single channel value, 0 for identical frames. The values
// are widened to int first so that 10 against 250 gives 240. The loop runs over the first frame's
// size, so the second must hold at least as many values.
int largestDifference(const Frame& a, const Frame& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

class CustomDrawTest : public testsupport::EngineTest {
protected:
    // As a member it exists before SetUp runs and outlives TearDown.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(CustomDrawTest, WhatACustomDrawLeavesBehindChangesNoEngineNode)
{
    // The quadrants include a half transparent and a fully transparent one, so wrong blending or a
    // leftover alpha test shows in the pixels as well as wrong colours.
    ASSERT_TRUE(
        testsupport::writePng("quadrants.png", testsupport::quadrantPicture(60, 40, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                                            {0, 0, 255, 128}, {255, 255, 255, 0})));
    // The status text's figures change from frame to frame.
    Director::getInstance()->setShowDisplayStatus(false);
    std::vector<Careless*> careless;
    // One is added before the first engine node, after the last and between each two, so every
    // engine node is drawn straight after a disturbance.
    auto addCareless = [&] {
        careless.push_back(Careless::create());
        scene->addChild(careless.back());
    };

    addCareless();
    Sprite* sprite = Sprite::create("quadrants.png");
    sprite->setPosition(60, 560);
    scene->addChild(sprite);
    addCareless();
    Sprite* tinted = Sprite::create("quadrants.png");
    tinted->setPosition(160, 560);
    tinted->setRotation(30);
    tinted->setColor(Color3B(255, 128, 0));
    tinted->setOpacity(0.6f);
    scene->addChild(tinted);
    addCareless();
    Text* label = Text::create("Label 42", kFont);
    label->setPosition(180, 400);
    label->setColor(Color3B(0, 200, 255));
    scene->addChild(label);
    addCareless();
    DrawNode* shapes = DrawNode::create();
    shapes->drawRect(Vec2(20, 200), Vec2(100, 50), Color4B(255, 0, 255, 160));
    shapes->drawCircle(Vec2(250, 250), 40, Color4B(0, 255, 0, 255));
    scene->addChild(shapes);
    addCareless();

    // The reference must be taken before the nodes are switched on. The later frames have to match
    // it exactly, with no tolerance.
    const Frame reference = drawFrame();
    for (Careless* node : careless)
        node->active = true;
    // The second frame also starts after the last node left its mess.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(largestDifference(drawFrame(), reference), 0);
    }
}

TEST_F(CustomDrawTest, ACustomDrawStartsFromTheStateItMayCountOn)
{
    testsupport::writePng("red.png", testsupport::solidPicture(20, 20, {255, 0, 0, 255}));
    std::vector<EntryStateWitness*> witnesses;
    auto addWitness = [&] {
        witnesses.push_back(EntryStateWitness::create());
        scene->addChild(witnesses.back());
    };
    // The witnesses stand at the start and after a sprite, a label and a DrawNode. The half opaque
    // sprite and the translucent rectangle need blending, which must be off again when the next
    // witness starts.
    addWitness(); // first in the frame
    Sprite* sprite = Sprite::create("red.png");
    sprite->setOpacity(0.5f);
    scene->addChild(sprite);
    addWitness();
    scene->addChild(Text::create("T", kFont));
    addWitness();
    DrawNode* shapes = DrawNode::create();
    shapes->drawRect(Vec2(0, 0), Vec2(10, 10), Color4B(0, 0, 255, 100));
    scene->addChild(shapes);
    addWitness();

    // A careless node at the end of one frame must not reach the first
    // witness of the next.
    Careless* careless = Careless::create();
    careless->active = true;
    scene->addChild(careless);
    drawFrame();
    drawFrame();
    for (EntryStateWitness* witness : witnesses) {
        // One entry per draw: two frames give two entries, so a witness that was skipped or drawn
        // twice is noticed before its states are compared.
        ASSERT_EQ(witness->seen.size(), 2u);
        for (const std::string& state : witness->seen)
            EXPECT_EQ(state, "texturing no-blend no-alpha-test identity");
    }
}

TEST_F(CustomDrawTest, TheClearColourFillsTheFrameAndNothingDrawnChangesIt)
{
    // The shift drops the alpha byte and leaves red, green and blue: 0x285ac8ff becomes 0x285ac8,
    // which is 40, 90, 200.
    auto corner = [](const Frame& frame) { return frame.rgbaAt(5, 5) >> 8; };
    EXPECT_EQ(corner(drawFrame()), 0x000000u) << "black by default";

    Director::getInstance()->setClearColor(Color4B(40, 90, 200, 255));
    EXPECT_EQ(Director::getInstance()->getClearColor().g, 90);
    const unsigned int blue = corner(drawFrame());
    // The tolerance of 8 allows for a colour buffer with fewer than 8 bits per channel.
    EXPECT_NEAR(static_cast<int>(blue >> 16), 40, 8);
    EXPECT_NEAR(static_cast<int>((blue >> 8) & 0xff), 90, 8);
    EXPECT_NEAR(static_cast<int>(blue & 0xff), 200, 8);

    // A custom draw sets another clear colour: the next frame keeps ours.
    Careless* careless = Careless::create();
    careless->active = true;
    scene->addChild(careless);
    // This frame is cleared before the careless node draws, so only the following one can show its
    // yellow. That one is compared with the colour read back earlier, so no tolerance is needed.
    drawFrame();
    EXPECT_EQ(corner(drawFrame()), blue);
}
