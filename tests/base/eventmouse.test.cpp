#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventmouse.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/glview.h"
#include "plenko/node/scene.h"
#include "pointertest.h"
#include "xtest_keyboard.h"

using namespace plenko;

namespace {

using Calls = std::vector<std::string>;

std::string at(Vec2 point)
{
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

const char* nameOf(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    return "?";
}

// The window is 360 x 640; positions in the calls are node coordinates
// (origin bottom-left, y up).
class MouseTest : public testsupport::PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        target = Node::create();
        scene->addChild(target);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }

    // A mouse listener on `on` (the fixture's target unless told) that logs
    // every call as "<id> <what> [<details>]".
    EventMouse* listen(const std::string& id, Node* on = nullptr)
    {
        Node* expected = on ? on : target;
        EventMouse* listener = EventMouse::create(expected);
        listener->onMouseMoved = [this, id, expected](Node* node, Vec2 where) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " moved " + at(where));
        };
        listener->onMouseDown = [this, id, expected](Node* node, MouseButton button, Vec2 where) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " down " + nameOf(button) + " " + at(where));
        };
        listener->onMouseUp = [this, id, expected](Node* node, MouseButton button, Vec2 where) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " up " + nameOf(button) + " " + at(where));
        };
        listener->onScroll = [this, id, expected](Node* node, Vec2 delta) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " scroll " + at(delta));
        };
        listener->onMouseEntered = [this, id, expected](Node* node) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " entered");
        };
        listener->onMouseLeft = [this, id, expected](Node* node) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " left");
        };
        dispatcher->addEventListener(MOUSE, listener);
        return listener;
    }

    // A touch listener on the target that accepts every press and logs.
    EventTouchListener* listenToTouches(const std::string& id)
    {
        EventTouchListener* listener = EventTouchListener::create(target);
        listener->onTouchBegan = [this, id](Node*, Event* event) {
            calls.push_back(id + " began " + at(event->getTouchGlobalPosition()));
            return true;
        };
        listener->onTouchMoved = [this, id](Node*, Event* event) {
            calls.push_back(id + " moved " + at(event->getTouchGlobalPosition()));
        };
        listener->onTouchEnded = [this, id](Node*, Event* event) {
            calls.push_back(id + " ended " + at(event->getTouchGlobalPosition()));
        };
        dispatcher->addEventListener(TOUCH, listener);
        return listener;
    }

    Calls takeCalls()
    {
        Calls taken;
        taken.swap(calls);
        return taken;
    }

    std::string cursor() const { return at(dispatcher->getCursorPosition()); }

    Node* target = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Calls calls;
};

} // namespace

TEST_F(MouseTest, EveryMoveReachesMouseListenersInOrderButTouchListenersOnlyWhileTheLeftButtonIsHeld)
{
    listenToTouches("touch");
    listen("a");
    listen("b");

    pointer.moveToWindow(10, 40);
    pointer.moveToWindow(30, 50);
    EXPECT_TRUE(takeCalls().empty()); // nothing before the frame's input step
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a moved 10,600", "b moved 10,600", "a moved 30,590", "b moved 30,590"}));

    testsupport::runFrame(); // resting: nothing
    EXPECT_TRUE(takeCalls().empty());

    // A press and a drag: the touch listener hears each change before the
    // mouse listeners do.
    pointer.press();
    pointer.moveToWindow(40, 50);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"touch began 30,590", "a down left 30,590", "b down left 30,590",
                                  "touch moved 40,590", "a moved 40,590", "b moved 40,590"}));
}

TEST_F(MouseTest, LeftRightAndMiddleButtonsGoDownAndUpWhereThePointerIsAndOnlyTheLeftIsATouch)
{
    struct Case {
        unsigned xButton;
        const char* name;
        Calls touches; // what the touch listener hears of a click
    };
    const Case cases[] = {
        {1, "left", {"touch began 100,540", "touch ended 100,540"}},
        {3, "right", {}},
        {2, "middle", {}},
    };
    listenToTouches("touch");
    listen("a");
    pointer.moveToWindow(100, 100);
    testsupport::runFrame();
    takeCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointer.press(c.xButton);
        testsupport::runFrame();
        pointer.release(c.xButton);
        testsupport::runFrame();
        Calls expected = c.touches;
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2),
                        std::string("a down ") + c.name + " 100,540");
        expected.push_back(std::string("a up ") + c.name + " 100,540");
        EXPECT_EQ(takeCalls(), expected);
    }

    // Right held while the left clicks: the touch follows the left alone.
    pointer.press(3);
    pointer.press(1);
    pointer.release(1);
    pointer.release(3);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a down right 100,540", "touch began 100,540", "a down left 100,540",
                                  "touch ended 100,540", "a up left 100,540", "a up right 100,540"}));
}

TEST_F(MouseTest, TheWheelScrollsByItsNotchesWithoutButtonCalls)
{
    listen("a");
    pointer.moveToWindow(100, 100);
    testsupport::runFrame();
    takeCalls();
    pointer.turnWheel(4); // up: away from the user
    pointer.turnWheel(5);
    pointer.turnWheel(6); // left
    pointer.turnWheel(7);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a scroll 0,1", "a scroll 0,-1", "a scroll 1,0", "a scroll -1,0"}));
}

TEST_F(MouseTest, LeavingAndEnteringTheWindowAreToldAndNothingOutsideIsDeliveredWithoutAButton)
{
    listenToTouches("touch");
    listen("a");
    ASSERT_TRUE(dispatcher->isCursorInWindow());
    pointer.moveToWindow(300, 100);
    pointer.moveToWindow(500, 120); // right of the 360-pixel-wide window
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a moved 300,540", "a left"}));
    EXPECT_FALSE(dispatcher->isCursorInWindow());
    EXPECT_EQ(cursor(), "300,540"); // the last place inside

    pointer.moveToWindow(600, 300);
    pointer.turnWheel(5);
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty()); // the wheel turns another window
    EXPECT_EQ(cursor(), "300,540");

    // A button the engine does not report (a mouse's side button) makes the
    // window follow the pointer outside; those moves are not delivered.
    pointer.moveToWindow(200, 300);
    pointer.press(8);
    pointer.moveToWindow(450, 400);
    pointer.release(8);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a entered", "a moved 200,340", "a left"}));
    EXPECT_EQ(cursor(), "200,340");

    pointer.moveToWindow(200, 300);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a entered", "a moved 200,340"}));
    EXPECT_TRUE(dispatcher->isCursorInWindow());
}

// While a button is held the window follows the pointer anywhere: a drag
// may end outside, where its release is told; afterwards the position is
// back within the window.
TEST_F(MouseTest, ADragIsFollowedOutOfTheWindowAndTheCursorComesBackInsideAtItsRelease)
{
    listenToTouches("touch");
    EventMouse* listener = listen("a");
    auto up = listener->onMouseUp;
    listener->onMouseUp = [this, up](Node* node, MouseButton button, Vec2 where) {
        up(node, button, where);
        calls.push_back("cursor " + cursor());
    };
    pointer.moveToWindow(300, 100);
    pointer.press();
    testsupport::runFrame();
    takeCalls();

    pointer.moveToWindow(400, 100); // right of the 360-pixel-wide window
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a left", "touch moved 400,540", "a moved 400,540"}));
    EXPECT_EQ(cursor(), "400,540");
    EXPECT_FALSE(dispatcher->isCursorInWindow());

    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"touch ended 400,540", "a up left 400,540", "cursor 400,540"}));
    EXPECT_FALSE(dispatcher->isCursorInWindow());
    EXPECT_EQ(cursor(), "359,540"); // the nearest pixel of the window

    pointer.moveToWindow(500, 500);
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(cursor(), "359,540");
}

TEST_F(MouseTest, ModifiersHeldWithAClickAreToldInsideItsHandlers)
{
    EventMouse* listener = listen("a");
    listener->onMouseDown = [this](Node*, MouseButton, Vec2) {
        const KeyModifiers held = dispatcher->getModifiers();
        calls.push_back(std::string("down") + (held.shift ? " shift" : "") + (held.control ? " control" : ""));
    };
    pointer.moveToWindow(100, 100);
    testsupport::XTestKeyboard keyboard;
    keyboard.press("Control_L");
    pointer.press();
    pointer.release();
    keyboard.press("Shift_L");
    pointer.press();
    pointer.release();
    keyboard.release("Control_L");
    keyboard.release("Shift_L");
    pointer.press();
    pointer.release();
    testsupport::runFrame();
    const Calls clicks = takeCalls();
    const Calls downs = [&clicks] {
        Calls only;
        for (const std::string& call : clicks)
            if (call.rfind("down", 0) == 0)
                only.push_back(call);
        return only;
    }();
    EXPECT_EQ(downs, (Calls{"down control", "down shift control", "down"}));
}

TEST_F(MouseTest, ListenersTakenOffDuringADispatchNeverMakeAnotherMissIt)
{
    // Which listener's handler for the press takes which one off (0-based),
    // and who hears the press and the release after it.
    struct Case {
        const char* name;
        int remover;
        int removed;
        Calls press;
        Calls release;
    };
    const Case cases[] = {
        {"itself, first", 0, 0, {"a", "b", "c"}, {"b", "c"}},
        {"itself, middle", 1, 1, {"a", "b", "c"}, {"a", "c"}},
        {"a later one", 0, 2, {"a", "b"}, {"a", "b"}},
        {"an earlier one", 2, 0, {"a", "b", "c"}, {"b", "c"}},
    };
    pointer.moveToWindow(20, 20);
    testsupport::runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EventMouse*> three = {listen("a"), listen("b"), listen("c")};
        takeCalls();
        EventMouse* removed = three[c.removed];
        removed->retain(); // watch it past the frame
        EventMouse* remover = three[c.remover];
        auto down = remover->onMouseDown;
        remover->onMouseDown = [this, down, removed](Node* node, MouseButton button, Vec2 where) {
            down(node, button, where);
            dispatcher->removeEventListener(removed);
            EXPECT_TRUE(removed->isDirty());
        };

        pointer.press(3);
        testsupport::runFrame();
        Calls expected;
        for (const std::string& id : c.press)
            expected.push_back(id + " down right 20,620");
        EXPECT_EQ(takeCalls(), expected);
        EXPECT_EQ(removed->getReferenceCount(), 1); // the dispatcher's went with the drain

        pointer.release(3);
        testsupport::runFrame();
        expected.clear();
        for (const std::string& id : c.release)
            expected.push_back(id + " up right 20,620");
        EXPECT_EQ(takeCalls(), expected);
        for (EventMouse* listener : three)
            dispatcher->removeEventListener(listener);
        removed->release();
        testsupport::drainPool();
    }
}

TEST_F(MouseTest, AListenerAddedInsideAHandlerHearsTheCurrentChange)
{
    EventMouse* a = listen("a");
    auto down = a->onMouseDown;
    a->onMouseDown = [this, down](Node* node, MouseButton button, Vec2 where) {
        down(node, button, where);
        listen("late");
    };
    pointer.moveToWindow(20, 20);
    testsupport::runFrame();
    takeCalls();
    pointer.press(2);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a down middle 20,620", "late down middle 20,620"}));
}

// A touch handler that replaces the scene takes the old scene's mouse
// listeners off before their turn; the node's end takes its listener off.
TEST_F(MouseTest, MouseListenersOfANodeDestroyedDuringTheDispatchAreNeverCalled)
{
    Node* doomed = Node::create();
    scene->addChild(doomed);
    EventTouchListener* touch = listenToTouches("touch");
    touch->onTouchBegan = [this, doomed](Node*, Event*) {
        calls.push_back("touch destroys");
        scene->removeChild(doomed, true);
        return true;
    };
    EventMouse* listener = listen("doomed", doomed);
    listen("kept");
    listener->retain();
    testsupport::drainPool();

    pointer.moveToWindow(20, 20);
    testsupport::runFrame();
    takeCalls();
    pointer.press();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"touch destroys", "kept down left 20,620"}));
    EXPECT_TRUE(listener->isDirty());
    EXPECT_EQ(listener->getTarget(), nullptr);
    EXPECT_EQ(listener->getReferenceCount(), 1);
    listener->release();
}

TEST_F(MouseTest, MouseListenerRegistersOnlyUnderMouse)
{
    EventMouse* other = EventMouse::create(target);
    other->onMouseDown = [this](Node*, MouseButton, Vec2) { calls.push_back("other"); };
    for (EventType type : {TOUCH, KEYBOARD}) {
        dispatcher->addEventListener(type, other);
        EXPECT_EQ(other->getReferenceCount(), 1);
    }
    dispatcher->removeEventListener(other); // not registered: no change
    EXPECT_FALSE(other->isDirty());
    pointer.press();
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty());
}

// A window opened under the pointer hears it enter at once; one opened away
// from it hears nothing, and its cursor position is the nearest pixel.
TEST_F(MouseTest, AWindowOpenedUnderThePointerHearsItEnterAndOneOpenedAwayFromItDoesNot)
{
    struct Case {
        int x, y;    // where the pointer rests as the window opens (y down)
        Calls first; // what the first frame tells
        bool inWindow;
        std::string cursor;
    };
    const Case cases[] = {
        {100, 100, {"a entered", "a moved 100,540"}, true, "100,540"},
        {600, 700, {}, false, "359,1"}, // below and to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        pointer.moveToWindow(c.x, c.y);
        testsupport::endEngine();
        testsupport::startEngine();
        Director* director = Director::getInstance();
        director->setShowDisplayStatus(false);
        director->runWithScene(new Scene);
        dispatcher = director->getEventDispatcher();
        target = Node::create();
        director->getRunningScene()->addChild(target);
        listen("a");
        pointer.attach(director->getGLView()->getWindow());
        testsupport::runFrame();
        EXPECT_EQ(takeCalls(), c.first);
        EXPECT_EQ(dispatcher->isCursorInWindow(), c.inWindow);
        EXPECT_EQ(cursor(), c.cursor);
    }
}
