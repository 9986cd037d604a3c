#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/glview.h"
#include "plenko/node/scene.h"
#include "pointertest.h"
#include "scene_actions.h"

using namespace plenko;

using testsupport::CountingAction;

namespace {

std::string describe(const std::string& id, const char* what, Event* event)
{
    const Vec2 at = event->getTouchGlobalPosition();
    return id + " " + what + " " + std::to_string(static_cast<int>(at.x)) + "," +
           std::to_string(static_cast<int>(at.y));
}

// Keeps a touch listener for as long as it lives, the way a button does:
// registered on construction, taken off on destruction.
class ListeningNode : public Node {
public:
    static ListeningNode* create(std::vector<std::string>* calls, const std::string& id,
                                 std::function<void()> onBegan = nullptr, std::function<void()> onEnded = nullptr)
    {
        ListeningNode* node = new ListeningNode;
        node->autorelease();
        node->listener = EventTouchListener::create(node);
        // The callbacks live in the listener, which outlasts this node's
        // destruction until the frame ends; nothing of the node is touched
        // after them.
        node->listener->onTouchBegan = [calls, id, onBegan](Node*, Event* event) {
            if (event->isDirty())
                return false;
            calls->push_back(id + " began");
            if (onBegan)
                onBegan();
            return true;
        };
        node->listener->onTouchEnded = [calls, id, onEnded](Node*, Event* event) {
            if (event->isDirty())
                return;
            calls->push_back(id + " ended");
            if (onEnded)
                onEnded();
        };
        node->eventDispatcher->addEventListener(TOUCH, node->listener);
        return node;
    }
    ~ListeningNode() override
    {
        eventDispatcher->removeEventListener(listener);
        if (destroyed)
            *destroyed = true;
    }

    EventTouchListener* listener = nullptr;
    bool* destroyed = nullptr;
};

class NextScene : public Scene {
public:
    explicit NextScene(std::vector<std::string>* calls) : calls(calls) {}
    bool init() override
    {
        addChild(ListeningNode::create(calls, "next"));
        runAction(steps = CountingAction::create());
        return true;
    }
    std::vector<std::string>* calls;
    CountingAction* steps = nullptr;
};

class InputTest : public testsupport::PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        target = Node::create();
        scene->addChild(target);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }

    void TearDown() override
    {
        // The pointer lets go first: its last frame still sees the listeners.
        if (pointer.held()) {
            pointer.release();
            testsupport::runFrame();
        }
        for (EventTouchListener* listener : registered)
            dispatcher->removeEventListener(listener);
        PointerTest::TearDown();
    }

    // A listener on `target` that logs its calls with the touch point in node
    // coordinates; it accepts presses when `accept` is true.
    EventTouchListener* listen(const std::string& id, bool accept = true)
    {
        EventTouchListener* listener = EventTouchListener::create(target);
        listener->onTouchBegan = [this, id, accept](Node* node, Event* event) {
            EXPECT_EQ(node, target);
            calls.push_back(describe(id, "began", event));
            return accept;
        };
        listener->onTouchMoved = [this, id](Node* node, Event* event) {
            EXPECT_EQ(node, target);
            calls.push_back(describe(id, "moved", event));
        };
        listener->onTouchEnded = [this, id](Node* node, Event* event) {
            EXPECT_EQ(node, target);
            calls.push_back(describe(id, "ended", event));
        };
        dispatcher->addEventListener(TOUCH, listener);
        registered.push_back(listener);
        return listener;
    }

    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    using Calls = std::vector<std::string>;

    // The running scene holds two listening nodes; the first one's handler
    // for the press (or the release) replaces the scene, which takes both
    // listeners off and registers the new scene's one.
    void replaceSceneFromHandler(bool onPress)
    {
        Director* director = Director::getInstance();
        NextScene* next = new NextScene(&calls);
        bool oldSceneGone = false;
        bool goneDuringCall = false;
        const std::function<void()> replace = [director, next, &oldSceneGone, &goneDuringCall]() {
            director->runWithScene(next);
            goneDuringCall = oldSceneGone;
        };
        const std::function<void()> none;
        ListeningNode* first =
            ListeningNode::create(&calls, "first", onPress ? replace : none, onPress ? none : replace);
        first->destroyed = &oldSceneGone;
        scene->addChild(first);
        scene->addChild(ListeningNode::create(&calls, "second"));
        testsupport::drainPool(); // the scene is now their only owner

        pointer.moveToWindow(50, 50);
        pointer.press();
        testsupport::runFrame();
        pointer.release();
        testsupport::runFrame();
        EXPECT_TRUE(goneDuringCall);
        EXPECT_EQ(director->getRunningScene(), next);
        // The second listener was taken off with its scene before its turn
        // came on the replacing event; the new scene's listener joined too
        // late for that event and never accepted the press.
        if (onPress)
            EXPECT_EQ(takeCalls(), (Calls{"first began"}));
        else
            EXPECT_EQ(takeCalls(), (Calls{"first began", "second began", "first ended"}));
        // Input comes before drawing, so the new scene was drawn in the frame
        // of the switch already.
        EXPECT_EQ(next->steps->updates, onPress ? 2 : 1);

        pointer.press();
        testsupport::runFrame();
        pointer.release();
        testsupport::runFrame();
        EXPECT_EQ(takeCalls(), (Calls{"next began", "next ended"}));
    }

    Node* target = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> calls;
    std::vector<EventTouchListener*> registered;
};

} // namespace

TEST_F(InputTest, PressMoveReleaseReachListenersInRegistrationOrder)
{
    EventTouchListener* a = listen("a");
    EventTouchListener* b = listen("b", false);
    EventTouchListener* c = listen("c");

    pointer.moveToWindow(10, 40);
    pointer.press();
    testsupport::runFrame();
    // Window (10, 40) is node point (10, 600) in a 640-pixel-high window.
    EXPECT_EQ(takeCalls(), (Calls{"a began 10,600", "b began 10,600", "c began 10,600"}));
    EXPECT_TRUE(a->isTouching);
    EXPECT_FALSE(b->isTouching);
    EXPECT_TRUE(c->isTouching);
    EXPECT_EQ(a->touchPos.x, 10.0f);
    EXPECT_EQ(a->touchPos.y, 40.0f);

    testsupport::runFrame(); // held still: nothing new
    EXPECT_TRUE(takeCalls().empty());

    pointer.moveToWindow(30, 50);
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a moved 30,590", "c moved 30,590"}));
    EXPECT_EQ(b->touchPos.x, 30.0f); // every listener learns the position

    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a ended 30,590", "c ended 30,590"}));
    EXPECT_FALSE(a->isTouching);
    EXPECT_FALSE(c->isTouching);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoPollsProduceNoEvent)
{
    EventTouchListener* a = listen("a");
    pointer.moveToWindow(100, 100);
    pointer.press();
    pointer.release();
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_FALSE(a->isTouching);

    pointer.press(); // the next held press is seen as usual
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 100,540"}));
}

TEST_F(InputTest, MoveNeedsEitherCoordinateToChangeFromTheLastReport)
{
    listen("a");
    pointer.moveToWindow(100, 100);
    pointer.press();
    testsupport::runFrame();
    takeCalls();

    struct Step {
        int x, y;
        Calls expected;
    };
    const Step steps[] = {
        {150, 100, {"a moved 150,540"}}, // only x differs from the press
        {150, 130, {"a moved 150,510"}}, // only y differs from the last move
        {150, 130, {}},                  // held still
        {160, 200, {"a moved 160,440"}}, // both differ
        {100, 100, {"a moved 100,540"}}, // back to where the press was
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        pointer.moveToWindow(step.x, step.y);
        testsupport::runFrame();
        EXPECT_EQ(takeCalls(), step.expected);
    }
}

TEST_F(InputTest, CursorPositionIsKnownWithOrWithoutAPress)
{
    struct Step {
        int x, y; // window system's coordinates (y down)
        bool press, release;
        float expectedX, expectedY; // bottom-left origin
    };
    const Step steps[] = {
        {10, 40, false, false, 10, 600},                                       // no button held
        {0, 639, false, false, 0, 1},                                          // the bottom-left pixel
        {200, 300, true, false, 200, 340},                                     // on the press
        {250, 300, false, false, 250, 340}, {250, 300, false, true, 250, 340}, // on the release
        {359, 0, false, false, 359, 640},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        pointer.moveToWindow(step.x, step.y);
        if (step.press)
            pointer.press();
        if (step.release)
            pointer.release();
        testsupport::runFrame();
        const Vec2 at = dispatcher->getCursorPosition();
        EXPECT_EQ(at.x, step.expectedX);
        EXPECT_EQ(at.y, step.expectedY);
    }
}

TEST_F(InputTest, HandlerRemovingItsOwnListenerMakesTheNextOneMissTheEvent)
{
    EventTouchListener* a = listen("a");
    listen("b");
    listen("c");
    testsupport::drainPool();
    a->retain(); // watch it past the frame
    auto began = a->onTouchBegan;
    a->onTouchBegan = [this, began](Node* node, Event* event) {
        dispatcher->removeEventListener(static_cast<EventTouchListener*>(event));
        EXPECT_TRUE(event->isDirty());
        EXPECT_EQ(event->getReferenceCount(), 2); // alive until the frame's drain
        return began(node, event);
    };

    pointer.moveToWindow(20, 20);
    pointer.press();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 20,620", "c began 20,620"}));
    EXPECT_EQ(a->getReferenceCount(), 1);

    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"c ended 20,620"}));
    a->release();
}

TEST_F(InputTest, ListenerAddedInsideAHandlerSeesTheCurrentEvent)
{
    EventTouchListener* a = listen("a");
    auto began = a->onTouchBegan;
    bool added = false;
    a->onTouchBegan = [this, began, &added](Node* node, Event* event) {
        if (!added) {
            added = true;
            listen("late");
        }
        return began(node, event);
    };
    listen("b");

    pointer.moveToWindow(20, 20);
    pointer.press();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 20,620", "b began 20,620", "late began 20,620"}));
}

TEST_F(InputTest, ListenerRegisteredDuringAPressGetsNoEndForIt)
{
    listen("a");
    pointer.moveToWindow(20, 20);
    pointer.press();
    testsupport::runFrame();
    takeCalls();

    EventTouchListener* late = listen("late");
    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a ended 20,620"}));
    EXPECT_FALSE(late->isTouching);
}

TEST_F(InputTest, TouchListenerRegistersOnlyUnderTouch)
{
    EventTouchListener* other = EventTouchListener::create(target);
    other->onTouchBegan = [this](Node*, Event*) {
        calls.push_back("other began");
        return true;
    };
    dispatcher->addEventListener(KEYBOARD, other);
    EXPECT_EQ(other->getReferenceCount(), 1);

    dispatcher->removeEventListener(other); // not registered: no change
    EXPECT_FALSE(other->isDirty());
    EXPECT_EQ(other->getReferenceCount(), 1);

    pointer.moveToWindow(20, 20);
    pointer.press();
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(InputTest, ListenerWithoutEndHandlerKeepsTouchingAfterRelease)
{
    EventTouchListener* a = listen("a");
    a->onTouchEnded = nullptr;
    pointer.moveToWindow(20, 20);
    pointer.press();
    testsupport::runFrame();
    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 20,620"}));
    EXPECT_TRUE(a->isTouching);
}

TEST_F(InputTest, SceneReplacedFromAReleaseHandlerIsNeverTouchedAgain)
{
    replaceSceneFromHandler(false);
}

TEST_F(InputTest, SceneReplacedFromAPressHandlerIsNeverTouchedAgain)
{
    replaceSceneFromHandler(true);
}
