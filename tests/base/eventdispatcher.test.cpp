#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventkeybord.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/glview.h"
#include "plenko/base/keycode.h"
#include "plenko/node/scene.h"
#include "pointertest.h"
#include "scene_actions.h"
#include "xtest_keyboard.h"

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
    // listeners off at once and registers the new scene's one.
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
        // The old scene outlived the call (its handler was still running) and
        // went with the frame's drain.
        EXPECT_FALSE(goneDuringCall);
        EXPECT_TRUE(oldSceneGone);
        EXPECT_EQ(director->getRunningScene(), next);
        // The second listener was taken off with its scene before its turn
        // came on the replacing event. The new scene's listener joined during
        // that event and hears the rest of it, as any listener added in a
        // handler does: the press (then its release), or a release for a
        // press it never accepted (nothing).
        if (onPress)
            EXPECT_EQ(takeCalls(), (Calls{"first began", "next began", "next ended"}));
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

// Keys of the test's own X server reach the engine's window: the fixture's
// pointer rests inside it.
class KeyboardTest : public InputTest {
protected:
    void TearDown() override
    {
        for (EventKeyBord* listener : keyListeners) {
            dispatcher->removeEventListener(listener);
            listener->release();
        }
        InputTest::TearDown();
    }

    // A keyboard listener on `on` (the fixture's target unless told) that
    // logs "<id> down <key>" and "<id> up <key>", with whether isKeyDown
    // agrees inside the handler. The test keeps a reference until it ends,
    // so the listener can be watched after the dispatcher lets it go.
    EventKeyBord* listenToKeys(const std::string& id, Node* on = nullptr)
    {
        Node* expected = on ? on : target;
        EventKeyBord* listener = EventKeyBord::create(expected);
        listener->onKeyPressed = [this, id, expected](Node* node, plenko::KeyCode key) {
            EXPECT_EQ(node, expected);
            calls.push_back(down(id, key) + (dispatcher->isKeyDown(key) ? "" : " (not down?)"));
        };
        listener->onKeyReleased = [this, id, expected](Node* node, plenko::KeyCode key) {
            EXPECT_EQ(node, expected);
            calls.push_back(up(id, key) + (dispatcher->isKeyDown(key) ? " (still down?)" : ""));
        };
        dispatcher->addEventListener(KEYBOARD, listener);
        listener->retain();
        keyListeners.push_back(listener);
        return listener;
    }

    // Presses and releases the key in one frame. A key pressed again within
    // a few milliseconds of its last change is taken by the window system
    // for its own repeat (a lost release) or a duplicate (a lost press), so
    // the tap waits that long first.
    void tap(const std::string& xName)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        keyboard.press(xName);
        keyboard.release(xName);
        testsupport::runFrame();
    }

    static std::string down(const std::string& id, plenko::KeyCode key)
    {
        return id + " down " + std::to_string(static_cast<int>(key));
    }
    static std::string up(const std::string& id, plenko::KeyCode key)
    {
        return id + " up " + std::to_string(static_cast<int>(key));
    }

    testsupport::XTestKeyboard keyboard;
    std::vector<EventKeyBord*> keyListeners;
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

TEST_F(InputTest, EveryPointerChangeWithinOneFrameIsDeliveredInOrder)
{
    EventTouchListener* a = listen("a");
    pointer.moveToWindow(100, 100);
    pointer.press();
    pointer.release();
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 100,540", "a ended 100,540"}));
    EXPECT_FALSE(a->isTouching);

    // A whole click with a drag in it, and the start of the next press, all
    // between two frames: each at the place it happened.
    pointer.press();
    pointer.moveToWindow(120, 100);
    pointer.release();
    pointer.moveToWindow(150, 110);
    pointer.press();
    EXPECT_TRUE(takeCalls().empty()); // nothing before the frame's input step
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"a began 100,540", "a moved 120,540", "a ended 120,540", "a began 150,530"}));
    EXPECT_TRUE(a->isTouching);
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

TEST_F(InputTest, ListenersTakenOffDuringADispatchNeverMakeAnotherMissIt)
{
    // Which listener's press handler takes which one off (0-based), and the
    // calls of that press and of the release after it.
    struct Case {
        const char* name;
        int remover;
        int removed;
        Calls press;
        Calls release;
    };
    const Case cases[] = {
        {"itself, first", 0, 0, {"a began", "b began", "c began"}, {"b ended", "c ended"}},
        {"itself, middle", 1, 1, {"a began", "b began", "c began"}, {"a ended", "c ended"}},
        {"a later one", 0, 2, {"a began", "b began"}, {"a ended", "b ended"}},
        {"an earlier one", 2, 0, {"a began", "b began", "c began"}, {"b ended", "c ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EventTouchListener*> three = {listen("a"), listen("b"), listen("c")};
        testsupport::drainPool();
        EventTouchListener* removed = three[c.removed];
        removed->retain(); // watch it past the frame
        EventTouchListener* remover = three[c.remover];
        auto began = remover->onTouchBegan;
        remover->onTouchBegan = [this, began, removed](Node* node, Event* event) {
            const bool accepted = began(node, event);
            dispatcher->removeEventListener(removed);
            EXPECT_TRUE(removed->isDirty());
            EXPECT_EQ(removed->getReferenceCount(), 2); // alive until the frame's drain
            return accepted;
        };

        pointer.moveToWindow(20, 20);
        pointer.press();
        testsupport::runFrame();
        Calls expected;
        for (const std::string& call : c.press)
            expected.push_back(call + " 20,620");
        EXPECT_EQ(takeCalls(), expected);
        EXPECT_EQ(removed->getReferenceCount(), 1);

        pointer.release();
        testsupport::runFrame();
        expected.clear();
        for (const std::string& call : c.release)
            expected.push_back(call + " 20,620");
        EXPECT_EQ(takeCalls(), expected);
        for (EventTouchListener* listener : three)
            dispatcher->removeEventListener(listener);
        registered.clear();
        removed->release();
        testsupport::drainPool();
    }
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

TEST_F(KeyboardTest, KeysReachListenersInRegistrationOrderWhileIsKeyDownFollows)
{
    listenToKeys("a");
    listenToKeys("b");

    keyboard.press("Left");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{down("a", plenko::KeyCode::LEFT), down("b", plenko::KeyCode::LEFT)}));
    EXPECT_TRUE(dispatcher->isKeyDown(plenko::KeyCode::LEFT));

    testsupport::runFrames(3); // held: told once, and still down
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(dispatcher->isKeyDown(plenko::KeyCode::LEFT));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::RIGHT));

    keyboard.release("Left");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{up("a", plenko::KeyCode::LEFT), up("b", plenko::KeyCode::LEFT)}));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::LEFT));
}

TEST_F(KeyboardTest, EveryChangeBetweenTwoFramesIsDeliveredInTheOrderItHappened)
{
    listenToKeys("a");
    // A few milliseconds apart, as fingers are: the window system takes a
    // second press of a key stamped with the same millisecond as its first
    // for a duplicate.
    const auto step = [this](void (testsupport::XTestKeyboard::*change)(const std::string&), const char* name) {
        (keyboard.*change)(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    step(&testsupport::XTestKeyboard::press, "space");
    step(&testsupport::XTestKeyboard::press, "Return");
    step(&testsupport::XTestKeyboard::release, "space");
    step(&testsupport::XTestKeyboard::press, "space");
    step(&testsupport::XTestKeyboard::release, "Return");
    step(&testsupport::XTestKeyboard::release, "space");
    EXPECT_TRUE(takeCalls().empty()); // nothing before the frame's input step
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{down("a", plenko::KeyCode::SPACE), down("a", plenko::KeyCode::ENTER),
                                  up("a", plenko::KeyCode::SPACE), down("a", plenko::KeyCode::SPACE),
                                  up("a", plenko::KeyCode::ENTER), up("a", plenko::KeyCode::SPACE)}));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::SPACE));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::ENTER));
}

TEST_F(KeyboardTest, NamedKeysArriveAsTheirKeyCodesAndOthersAsUnknown)
{
    std::vector<std::pair<std::string, plenko::KeyCode>> keys = {
        {"space", plenko::KeyCode::SPACE},   {"Return", plenko::KeyCode::ENTER},
        {"Escape", plenko::KeyCode::ESCAPE}, {"BackSpace", plenko::KeyCode::BACKSPACE},
        {"Tab", plenko::KeyCode::TAB},       {"Left", plenko::KeyCode::LEFT},
        {"Right", plenko::KeyCode::RIGHT},   {"Up", plenko::KeyCode::UP},
        {"Down", plenko::KeyCode::DOWN},     {"F1", plenko::KeyCode::F1},
        {"F12", plenko::KeyCode::F12},       {"Insert", plenko::KeyCode::UNKNOWN},
    };
    for (int i = 0; i < 26; ++i)
        keys.emplace_back(std::string(1, static_cast<char>('a' + i)),
                          static_cast<plenko::KeyCode>(static_cast<int>(plenko::KeyCode::A) + i));
    for (int i = 0; i < 10; ++i)
        keys.emplace_back(std::string(1, static_cast<char>('0' + i)),
                          static_cast<plenko::KeyCode>(static_cast<int>(plenko::KeyCode::NUM_0) + i));
    listenToKeys("a");
    for (const auto& [xName, key] : keys) {
        SCOPED_TRACE(xName);
        keyboard.press(xName);
        testsupport::runFrame();
        // The unknown key is never down as far as isKeyDown can tell.
        const std::string mark = key == plenko::KeyCode::UNKNOWN ? " (not down?)" : "";
        EXPECT_EQ(takeCalls(), (Calls{down("a", key) + mark}));
        keyboard.release(xName);
        testsupport::runFrame();
        EXPECT_EQ(takeCalls(), (Calls{up("a", key)}));
    }
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::UNKNOWN));
}

TEST_F(KeyboardTest, EachKindRegistersOnlyUnderItsOwnType)
{
    EventKeyBord* keys = EventKeyBord::create(target);
    keys->onKeyPressed = [this](Node*, plenko::KeyCode) { calls.push_back("keys"); };
    dispatcher->addEventListener(TOUCH, keys);
    EXPECT_EQ(keys->getReferenceCount(), 1);
    dispatcher->removeEventListener(keys); // not registered: no change
    EXPECT_FALSE(keys->isDirty());
    EXPECT_EQ(keys->getReferenceCount(), 1);

    EventTouchListener* touches = EventTouchListener::create(target);
    dispatcher->addEventListener(KEYBOARD, touches);
    EXPECT_EQ(touches->getReferenceCount(), 1);

    tap("space");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(KeyboardTest, HandlerRemovingItsOwnListenerLetsTheNextHearTheKeyAndAnAddedOneHearsItToo)
{
    EventKeyBord* a = listenToKeys("a");
    listenToKeys("b");
    listenToKeys("c");
    testsupport::drainPool();
    auto pressed = a->onKeyPressed;
    a->onKeyPressed = [this, a, pressed](Node* node, plenko::KeyCode key) {
        dispatcher->removeEventListener(a);
        EXPECT_TRUE(a->isDirty());
        EXPECT_EQ(a->getReferenceCount(), 2); // alive until the frame's drain
        pressed(node, key);
        listenToKeys("late");
    };

    tap("space");
    EXPECT_EQ(takeCalls(), (Calls{down("a", plenko::KeyCode::SPACE), down("b", plenko::KeyCode::SPACE),
                                  down("c", plenko::KeyCode::SPACE), down("late", plenko::KeyCode::SPACE),
                                  up("b", plenko::KeyCode::SPACE), up("c", plenko::KeyCode::SPACE),
                                  up("late", plenko::KeyCode::SPACE)}));
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST_F(KeyboardTest, ThePointerIsTheKeyboardListenersPosition)
{
    EventKeyBord* listener = listenToKeys("a");
    pointer.moveTo(40, 300);
    testsupport::runFrame();
    EXPECT_EQ(listener->getTouchGlobalPosition().x, 40.0f);
    EXPECT_EQ(listener->getTouchGlobalPosition().y, 300.0f);
}

// A listener holds no reference to its node: the node's end takes it off.
TEST_F(KeyboardTest, ListenersOfADestroyedNodeAreTakenOffAndNeverCalled)
{
    Node* node = Node::create();
    scene->addChild(node);
    EventKeyBord* keys = listenToKeys("keys", node);
    EventTouchListener* touches = EventTouchListener::create(node);
    touches->onTouchBegan = [this](Node*, Event*) {
        calls.push_back("touches");
        return true;
    };
    dispatcher->addEventListener(TOUCH, touches);
    testsupport::drainPool();
    touches->retain(); // watch it past its node

    scene->removeChild(node, true); // its last reference
    EXPECT_TRUE(keys->isDirty());
    EXPECT_TRUE(touches->isDirty());
    EXPECT_EQ(keys->getTarget(), nullptr);
    EXPECT_EQ(touches->getTarget(), nullptr);
    testsupport::drainPool();
    EXPECT_EQ(keys->getReferenceCount(), 1); // the dispatcher gave its reference back
    EXPECT_EQ(touches->getReferenceCount(), 1);

    tap("space");
    pointer.moveTo(100, 100);
    pointer.press();
    testsupport::runFrame();
    EXPECT_TRUE(takeCalls().empty());
    touches->release();
}

TEST_F(KeyboardTest, NodeDestroyedByAnEarlierHandlerIsNotHandedToItsListeners)
{
    Node* doomed = Node::create();
    scene->addChild(doomed);
    EventKeyBord* first = listenToKeys("first");
    listenToKeys("doomed", doomed);
    listenToKeys("last");
    testsupport::drainPool();
    first->onKeyPressed = [this, doomed](Node*, plenko::KeyCode) {
        calls.push_back("first destroys");
        scene->removeChild(doomed, true);
    };

    keyboard.press("a");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"first destroys", down("last", plenko::KeyCode::A)}));
    keyboard.release("a");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{up("first", plenko::KeyCode::A), up("last", plenko::KeyCode::A)}));
}

// The modifiers of a key are the ones held once it went down or up: a
// modifier key's own press counts it, and its release no longer does.
TEST_F(KeyboardTest, ModifiersHeldWithAKeyAreToldInsideItsHandlers)
{
    const auto withHeld = [this](const std::string& call) {
        const KeyModifiers held = dispatcher->getModifiers();
        return call + (held.shift ? " shift" : "") + (held.control ? " control" : "") + (held.alt ? " alt" : "") +
               (held.super ? " super" : "");
    };
    EventKeyBord* listener = listenToKeys("a");
    listener->onKeyPressed = [this, withHeld](Node*, plenko::KeyCode key) {
        if (key == plenko::KeyCode::X)
            calls.push_back(withHeld("x down"));
    };
    listener->onKeyReleased = [this, withHeld](Node*, plenko::KeyCode key) {
        if (key == plenko::KeyCode::X)
            calls.push_back(withHeld("x up"));
    };
    struct Case {
        std::vector<std::string> held; // X names, pressed in this order
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Shift_L"}, " shift"},
        {{"Control_L"}, " control"},
        {{"Alt_L"}, " alt"},
        {{"Super_L"}, " super"},
        {{"Shift_R", "Control_R"}, " shift control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (const std::string& name : c.held)
            keyboard.press(name);
        tap("x");
        EXPECT_EQ(takeCalls(), (Calls{"x down" + c.expected, "x up" + c.expected}));
        for (auto name = c.held.rbegin(); name != c.held.rend(); ++name)
            keyboard.release(*name);
        testsupport::runFrame();
        EXPECT_EQ(dispatcher->getModifiers(), KeyModifiers());
    }

    listener->onKeyPressed = [this, withHeld](Node*, plenko::KeyCode) { calls.push_back(withHeld("down")); };
    listener->onKeyReleased = [this, withHeld](Node*, plenko::KeyCode) { calls.push_back(withHeld("up")); };
    tap("Shift_L");
    EXPECT_EQ(takeCalls(), (Calls{"down shift", "up"}));
}

// Characters follow the layout and Shift, each right after the key press
// that typed it; keys that type nothing, and Control combinations, give none.
TEST_F(KeyboardTest, TypedCharactersArriveInOrderWithTheKeys)
{
    EventKeyBord* listener = listenToKeys("a");
    listener->onTextEntered = [this](Node* node, char32_t character) {
        EXPECT_EQ(node, target);
        calls.push_back("text " + std::to_string(static_cast<unsigned>(character)));
    };
    const std::string a = std::to_string(static_cast<int>(plenko::KeyCode::A));
    const std::string space = std::to_string(static_cast<int>(plenko::KeyCode::SPACE));
    const std::string enter = std::to_string(static_cast<int>(plenko::KeyCode::ENTER));
    const std::string unknown = std::to_string(static_cast<int>(plenko::KeyCode::UNKNOWN));

    tap("a");
    keyboard.press("Shift_L");
    tap("a");
    keyboard.release("Shift_L");
    tap("space");
    tap("Return");
    keyboard.press("Control_L");
    tap("a");
    keyboard.release("Control_L");
    testsupport::runFrame();
    // Modifier keys have no name: they arrive as UNKNOWN, never down.
    const std::string modifierDown = "a down " + unknown + " (not down?)";
    EXPECT_EQ(takeCalls(), (Calls{"a down " + a, "text 97", "a up " + a,                                  // a
                                  modifierDown, "a down " + a, "text 65", "a up " + a, "a up " + unknown, // A
                                  "a down " + space, "text 32", "a up " + space,                          // space
                                  "a down " + enter, "a up " + enter,                                     // Return
                                  modifierDown, "a down " + a, "a up " + a, "a up " + unknown}));         // Control-a
}

// A flood of taps, most within one millisecond of the last: the window
// system drops a press stamped with the same millisecond as the key's last
// press and, for a key it has no name of its own for, still reports the
// release. Whatever it drops, a listener never hears a key go up that it
// was not told went down.
TEST_F(KeyboardTest, AFloodOfTapsNeverReleasesAKeyThatWasNotPressed)
{
    listenToKeys("a");
    for (int i = 0; i < 400; ++i) {
        for (const char* name : {"XF86AudioPlay", "space", "Insert"}) {
            keyboard.press(name);
            keyboard.release(name);
        }
        if (i % 100 == 99)
            testsupport::runFrame();
    }
    testsupport::runFrame();
    std::map<std::string, int> held;
    int releases = 0;
    for (const std::string& call : takeCalls()) {
        std::istringstream words(call);
        std::string id, change, key;
        words >> id >> change >> key;
        if (change == "down") {
            ++held[key];
        } else {
            ++releases;
            ASSERT_GT(held[key]--, 0) << "released without a press: key " << key;
        }
    }
    EXPECT_GT(releases, 0);
    for (const auto& [key, count] : held)
        EXPECT_EQ(count, 0) << "pressed and never released: key " << key;
}
