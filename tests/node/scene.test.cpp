/*
 * Checks how a scene draws and steps its actions, using the fixture's scene and frames read back
 * from the window. FillNode paints the window white and counts its draws, so both a counter and a
 * pixel tell whether the walk reached it. runFrames and drawFrame each advance the same scene, so
 * expected counts are the sum of both.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "scene_actions.h"

using namespace plenko;

using testsupport::CountingAction;
using testsupport::Frame;

namespace {

using SceneTest = testsupport::EngineTest;

// Draws a quad over the whole window when reached, so a pixel read afterwards
// tells whether this node was drawn at all.
class FillNode : public Node {
public:
    static FillNode* create()
    {
        FillNode* node = new FillNode;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        ++draws;
        // Texturing is off so that the quad comes out pure white, and back on before the base
        // class continues the walk.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        Node::draw();
    }
    int draws = 0;
};

bool allBlack(const Frame& frame)
{
    // Alpha is left out. A frame without pixels would pass as black, so check its capture and size
    // as well.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (frame.channel(x, y, c) != 0)
                    return false;
    return true;
}

} // namespace

TEST_F(SceneTest, PlainSceneInitsAndDrawsNothing)
{
    Scene* plain = new Scene;
    EXPECT_TRUE(plain->init());
    plain->release();

    const Frame frame = drawFrame();
    ASSERT_TRUE(frame.captured());
    EXPECT_EQ(frame.width, 360);
    EXPECT_EQ(frame.height, 640);
    EXPECT_TRUE(allBlack(frame));
}

TEST_F(SceneTest, DirectorDrawsTheSceneOncePerFrame)
{
    FillNode* fill = FillNode::create();
    CountingAction* action = CountingAction::create();
    scene->runAction(action);
    scene->addChild(fill);
    testsupport::runFrames(2);
    const Frame frame = drawFrame();
    // Two frames from runFrames and one from drawFrame make three.
    EXPECT_EQ(action->updates, 3);
    EXPECT_EQ(fill->draws, 3);
    ASSERT_TRUE(frame.captured());
    EXPECT_EQ(frame.rgbaAt(180, 320) >> 8, 0xFFFFFFu);
}

TEST_F(SceneTest, InvisibleSceneStepsItsActionsButDrawsNoChild)
{
    FillNode* fill = FillNode::create();
    CountingAction* own = CountingAction::create();
    CountingAction* childs = CountingAction::create();
    scene->runAction(own);
    fill->runAction(childs);
    scene->addChild(fill);
    scene->setVisible(false);
    testsupport::runFrames(2);
    EXPECT_EQ(own->updates, 2);
    // The child is visible itself, but its action stays at zero because the walk stops at the
    // hidden scene.
    EXPECT_EQ(childs->updates, 0);
    EXPECT_EQ(fill->draws, 0);
}
