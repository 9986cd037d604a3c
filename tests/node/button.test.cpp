/*
 * Drives buttons with a real pointer and checks which of their two pictures the window shows and
 * how often their callbacks run. The fixture writes a red picture for normal and a green one for
 * pressed, so one pixel read back from a frame tells the button's state. A test moves, presses or
 * releases, lets a frame run so that the change is noticed, then compares the pixel and a counter
 * the callback increments. Where pixels cannot tell, the button's state is read through the access
 * helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/button_access.h"
#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/node/button.h"
#include "plenko/node/scene.h"
#include "plenko/render/spritesheet.h"
#include "pointertest.h"
#include "sprite_pictures.h"

using namespace plenko;

using Access = PlenkoTestAccess<Button>;

namespace {

// Every button test presses the real pointer of an X server of its own. The
// event dispatcher samples the mouse once per frame, so every press, move
// and release is followed by at least one frame.
class ButtonTest : public testsupport::PointerTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first. A failed ASSERT below leaves SetUp and makes GoogleTest skip
        // the test body, so no test runs with a picture missing.
        PointerTest::SetUp();
        // 100 x 50: normal red, pressed green.
        ASSERT_TRUE(testsupport::writePng("normal.png", testsupport::solidPicture(100, 50, {255, 0, 0, 255})));
        ASSERT_TRUE(testsupport::writePng("pressed.png", testsupport::solidPicture(100, 50, {0, 255, 0, 255})));
    }

    // A 100 x 50 button that counts its callbacks.
    Button* addButton(Node* parent, int* calls, float x = 180, float y = 320)
    {
        // The lambda holds just the pointer, so the counter must outlive every click that can
        // still reach this button.
        Button* button = Button::create("normal.png", "pressed.png", [calls](Node*) { ++*calls; });
        button->setPosition(x, y);
        parent->addChild(button);
        return button;
    }

    // Runs a frame and tells which picture the window shows at (x, y).
    std::string pictureAt(int x, int y)
    {
        // Drawing advances the engine by a frame, so a pointer change made just before this call
        // is already taken in. That is why many tests call no runFrame between a move or press and
        // the check.
        const testsupport::Frame frame = drawFrame();
        const int red = frame.channel(x, y, 0);
        const int green = frame.channel(x, y, 1);
        // Both channels are tested, so black background or a blend of the two pictures counts as
        // neither: (255, 0) is normal, (0, 255) pressed, (0, 0) none.
        if (red > 200 && green < 50)
            return "normal";
        if (green > 200 && red < 50)
            return "pressed";
        return "none";
    }

    // Press and release at one point, a frame after each.
    void click(int x, int y)
    {
        // The move gets a frame of its own, so the press finds the pointer already in place. The
        // pointer stays at (x, y) afterwards.
        pointer.moveTo(x, y);
        testsupport::runFrame();
        pointer.press();
        testsupport::runFrame();
        pointer.release();
        testsupport::runFrame();
    }

    // As a member it exists before SetUp writes the pictures and lasts until after TearDown.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(ButtonTest, PressAndReleaseInsideShowsThePressedPictureThenCallsBackOnce)
{
    int calls = 0;
    Node* calledWith = nullptr;
    Button* button = Button::create("normal.png", "pressed.png", [&](Node* node) {
        ++calls;
        calledWith = node;
    });
    button->setPosition(180, 320);
    scene->addChild(button);

    pointer.moveTo(180, 320);
    EXPECT_EQ(pictureAt(180, 320), "normal");
    pointer.press();
    EXPECT_EQ(pictureAt(180, 320), "pressed");
    // A second frame with the pointer still held: holding must neither change the picture nor call
    // back.
    EXPECT_EQ(pictureAt(180, 320), "pressed");
    EXPECT_EQ(calls, 0);

    pointer.release();
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, button);
    // One more frame after the release, to show that the callback is not repeated.
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_EQ(calls, 1);
}

// Both pictures from one sheet: the normal frame on the left of the sheet's
// picture, the pressed one on its right, each 100 x 50 as the files are.
TEST_F(ButtonTest, FramesOfASheetServeAsItsTwoPictures)
{
    // Both rows of quadrants carry the same pair of colours, so the left 100 columns are red and
    // the right 100 green over the full height.
    ASSERT_TRUE(
        testsupport::writePng("sheet.png", testsupport::quadrantPicture(200, 50, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                                        {255, 0, 0, 255}, {0, 255, 0, 255})));
    ASSERT_TRUE(testsupport::writeFile(
        "sheet.json", R"({"frames":{"up":{"frame":{"x":0,"y":0,"w":100,"h":50}},)"
                      R"("down":{"frame":{"x":100,"y":0,"w":100,"h":50}}},"meta":{"image":"sheet.png"}})"));
    SpriteSheet* sheet = SpriteSheet::create("sheet.json");
    int calls = 0;
    Button* button = Button::createFromSheet(sheet, "up", "down", [&calls](Node*) { ++calls; });
    button->setPosition(180, 320);
    scene->addChild(button);
    EXPECT_EQ(button->getContentSize().x, 100.0f);
    EXPECT_EQ(button->getContentSize().y, 50.0f);

    pointer.moveTo(229, 320); // the right edge of the 100-pixel picture
    EXPECT_EQ(pictureAt(229, 320), "normal");
    // Columns 131 and 229 lie just inside the two ends of 130..230. A frame cut from the wrong
    // part of the sheet would show the other colour at one of them.
    EXPECT_EQ(pictureAt(131, 320), "normal");
    pointer.press();
    EXPECT_EQ(pictureAt(229, 320), "pressed");
    EXPECT_EQ(pictureAt(131, 320), "pressed");
    pointer.release();
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, DraggingOutShowsTheNormalPictureAndReleasingOutsideCallsNothing)
{
    int calls = 0;
    Button* button = addButton(scene, &calls);
    pointer.moveTo(180, 320);
    testsupport::runFrame();
    pointer.press();
    EXPECT_EQ(pictureAt(180, 320), "pressed");

    // Off and on again along one axis at a time (the button spans x 130..230
    // and y 295..345).
    pointer.moveTo(300, 320);
    // The pixel read stays at the button's centre while the pointer is elsewhere, so it shows the
    // button's reaction and not what lies under the pointer.
    EXPECT_EQ(pictureAt(180, 320), "normal");
    pointer.moveTo(180, 320);
    EXPECT_EQ(pictureAt(180, 320), "pressed");
    pointer.moveTo(180, 400);
    EXPECT_EQ(pictureAt(180, 320), "normal");
    pointer.moveTo(180, 320);
    EXPECT_EQ(pictureAt(180, 320), "pressed");

    // Leaves on both axes at once, unlike the moves above.
    pointer.moveTo(300, 500);
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_TRUE(Access::showsNormal(button));
    pointer.moveTo(190, 330); // back in
    EXPECT_EQ(pictureAt(180, 320), "pressed");
    pointer.moveTo(320, 100);
    EXPECT_EQ(pictureAt(180, 320), "normal");

    pointer.release();
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonTest, APressThatBeganOutsideIsIgnored)
{
    int calls = 0;
    Button* button = addButton(scene, &calls);
    pointer.moveTo(300, 500);
    testsupport::runFrame();
    pointer.press();
    testsupport::runFrame();
    // Dragging a held pointer onto the button must not start a press there, nor may the release
    // over it call back.
    pointer.moveTo(180, 320);
    EXPECT_EQ(pictureAt(180, 320), "normal");
    EXPECT_TRUE(Access::showsNormal(button));
    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonTest, InvisibleButtonRefusesButOneHiddenWhilePressedStillCallsBack)
{
    int calls = 0;
    Button* button = addButton(scene, &calls);
    button->setVisible(false);
    click(180, 320);
    EXPECT_EQ(calls, 0);

    button->setVisible(true);
    // No move is needed, as the refused click left the pointer on the button. Hiding comes a frame
    // after the press, so visibility matters when a press begins and not when it ends.
    pointer.press();
    testsupport::runFrame();
    button->setVisible(false);
    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, HitRectangleIsThePictureScaledWithEdgesIncluded)
{
    enum Scaling { NONE, BUTTON, PARENT };
    struct Case {
        const char* what;
        Scaling scaled;
        int x, y;
        bool accepted;
    };
    // Unscaled: (130, 295)..(230, 345); scaled by 2: (80, 270)..(280, 370).
    const Case cases[] = {
        {"bottom-left corner", NONE, 130, 295, true},
        {"top-right corner", NONE, 230, 345, true},
        {"just right of the edge", NONE, 231, 320, false},
        {"just below the edge", NONE, 180, 294, false},
        {"button scaled by 2, bottom-left corner", BUTTON, 80, 270, true},
        {"button scaled by 2, top-right corner", BUTTON, 280, 370, true},
        {"button scaled by 2, just left of the edge", BUTTON, 79, 320, false},
        {"parent scaled by 2, top-right corner", PARENT, 280, 370, true},
        {"parent scaled by 2, just above the edge", PARENT, 180, 371, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        Node* holder = Node::create();
        scene->addChild(holder);
        Button* button = addButton(holder, &calls);
        if (c.scaled == BUTTON)
            button->setScale(2.0f);
        // The parent's scale stretches the button about its own position without moving it: the
        // top-right corner goes to (180 + 100, 320 + 50) = (280, 370), as when the button itself
        // is scaled.
        if (c.scaled == PARENT)
            holder->setScale(2.0f);
        click(c.x, c.y);
        EXPECT_EQ(calls, c.accepted ? 1 : 0);
        // The button points at this round's counter and would also take the next round's click, so
        // it has to go before the round ends.
        scene->removeChild(holder, true);
        testsupport::runFrame();
    }
}

TEST_F(ButtonTest, OverlappingButtonsBothPressAndBothCallBack)
{
    int firstCalls = 0;
    int secondCalls = 0;
    Button* first = addButton(scene, &firstCalls, 180, 320);
    Button* second = addButton(scene, &secondCalls, 200, 330);
    // The buttons span 130..230 by 295..345 and 150..250 by 305..355, so (190, 325) lies in both.
    pointer.moveTo(190, 325);
    testsupport::runFrame();
    pointer.press();
    testsupport::runFrame();
    // Where the two overlap a pixel shows just one of them, so each button's state is asked
    // directly.
    EXPECT_TRUE(Access::showsPressed(first));
    EXPECT_TRUE(Access::showsPressed(second));
    pointer.release();
    testsupport::runFrame();
    EXPECT_TRUE(Access::showsNormal(first));
    EXPECT_TRUE(Access::showsNormal(second));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(ButtonTest, CallbackMayReplaceTheSceneThatHoldsTheButton)
{
    // The callback still uses its own captured state after the scene (and so
    // the button that stored the callback) is gone.
    std::vector<std::string> log;
    Scene* next = new Scene;
    Button* replacing =
        Button::create("normal.png", "pressed.png",
                       [&log, next, note = std::string("the scene was replaced from inside a button callback")](Node*) {
                           // The scene is replaced before the captures are used. The long string
                           // normally lives on the heap and goes with its closure, so reading it
                           // afterwards needs a closure that outlasts the button.
                           Director::getInstance()->runWithScene(next);
                           log.push_back(note);
                       });
    replacing->setPosition(180, 320);
    scene->addChild(replacing);
    int laterCalls = 0;
    // It lies at the same place, so the same release would reach it if the dispatch went on to
    // buttons of the replaced scene.
    addButton(scene, &laterCalls); // registered after it, destroyed with the scene
    // The callback will destroy this scene, so the fixture's pointer is cleared before it can
    // dangle.
    scene = nullptr;

    click(180, 320);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "the scene was replaced from inside a button callback");
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);

    // The new scene runs on, and its own button works.
    int nextCalls = 0;
    // Same place as the old buttons, so this click also shows that none of them still answers: the
    // log was checked before, and the new counter must reach exactly one.
    addButton(next, &nextCalls);
    click(180, 320);
    EXPECT_EQ(nextCalls, 1);
}
