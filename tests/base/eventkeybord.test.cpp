/*
 * Injects key presses and releases into an X server, runs engine frames and checks which keyboard
 * listeners hear them, in what order and with what state. The fixture's listeners append each call
 * to one shared log; a test changes keys, runs a frame so the dispatcher delivers them, then takes
 * the log and compares it whole. Other tests follow reference counts and dirty flags to pin down
 * when the dispatcher lets a listener go, on removal or when its node dies. Those counts depend on
 * draining the pool at the right moments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventkeybord.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/keycode.h"
#include "plenko/node/node.h"
#include "pointertest.h"
#include "xtest_keyboard.h"

using namespace plenko;

namespace {

// Gives the numeric value of the code as text, not a readable name. Logged and expected strings
// both pass through here, so they still compare equal.
std::string nameOf(plenko::KeyCode key)
{
    return std::to_string(static_cast<int>(key));
}

// Keys of the test's own X server reach the engine's window: the fixture's
// pointer rests inside it.
class KeyboardTest : public testsupport::PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        // The base SetUp has to come first, because the scene used here belongs to it.
        target = Node::create();
        scene->addChild(target);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }

    void TearDown() override
    {
        // The reference taken in listen() keeps these pointers valid even for listeners that a
        // test or a dying node has already taken off; removing such a listener again changes
        // nothing. All this happens before the base TearDown.
        for (EventKeyBord* listener : registered) {
            dispatcher->removeEventListener(listener);
            listener->release();
        }
        PointerTest::TearDown();
    }

    // A listener on `on` (the fixture's target unless told) that logs
    // "<id> down <key>" and "<id> up <key>", with whether isKeyDown agrees
    // inside the handler. The test keeps a reference until it ends, so the
    // listener can be watched after the dispatcher lets it go.
    EventKeyBord* listen(const std::string& id, Node* on = nullptr)
    {
        Node* expected = on ? on : target;
        EventKeyBord* listener = EventKeyBord::create(expected);
        // The mark is added only when isKeyDown disagrees with the call, so comparing the log with
        // plain down() and up() strings also checks the key state inside every handler.
        listener->onKeyPressed = [this, id, expected](Node* node, plenko::KeyCode key) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " down " + nameOf(key) + (dispatcher->isKeyDown(key) ? "" : " (not down?)"));
        };
        listener->onKeyReleased = [this, id, expected](Node* node, plenko::KeyCode key) {
            EXPECT_EQ(node, expected);
            calls.push_back(id + " up " + nameOf(key) + (dispatcher->isKeyDown(key) ? " (still down?)" : ""));
        };
        dispatcher->addEventListener(KEYBOARD, listener);
        // Together with the creation reference, which the pool gives up at its next drain, and the
        // dispatcher's, this makes three. After a drain a registered listener stands at 2, and at
        // 1 once the dispatcher has let go too.
        listener->retain();
        registered.push_back(listener);
        return listener;
    }

    // Presses and releases the key in one frame.
    void tap(const std::string& xName)
    {
        keyboard.press(xName);
        keyboard.release(xName);
        testsupport::runFrame();
    }

    std::vector<std::string> takeCalls()
    {
        // Swapping empties the log, so each expectation sees only the calls made since the
        // previous take.
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    using Calls = std::vector<std::string>;

    static std::string down(const std::string& id, plenko::KeyCode key) { return id + " down " + nameOf(key); }
    static std::string up(const std::string& id, plenko::KeyCode key) { return id + " up " + nameOf(key); }

    testsupport::XTestKeyboard keyboard;
    Node* target = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> calls;
    std::vector<EventKeyBord*> registered;
};

} // namespace

TEST_F(KeyboardTest, KeysReachListenersInRegistrationOrderWhileIsKeyDownFollows)
{
    listen("a");
    listen("b");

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
    listen("a");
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
    // Both keys are already up when the frame runs, yet no entry carries a mark: inside a handler
    // isKeyDown shows the state as of the change being delivered, not the final one.
    EXPECT_EQ(takeCalls(), (Calls{down("a", plenko::KeyCode::SPACE), down("a", plenko::KeyCode::ENTER),
                                  up("a", plenko::KeyCode::SPACE), down("a", plenko::KeyCode::SPACE),
                                  up("a", plenko::KeyCode::ENTER), up("a", plenko::KeyCode::SPACE)}));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::SPACE));
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::ENTER));
}

TEST_F(KeyboardTest, NamedKeysArriveAsTheirKeyCodesAndOthersAsUnknown)
{
    std::vector<std::pair<std::string, plenko::KeyCode>> keys = {
        {"space", plenko::KeyCode::SPACE},   {"Return", plenko::KeyCode::ENTER}, {"Escape", plenko::KeyCode::ESCAPE},
        {"BackSpace", plenko::KeyCode::BACKSPACE}, {"Tab", plenko::KeyCode::TAB}, {"Left", plenko::KeyCode::LEFT},
        {"Right", plenko::KeyCode::RIGHT},   {"Up", plenko::KeyCode::UP},        {"Down", plenko::KeyCode::DOWN},
        {"F1", plenko::KeyCode::UNKNOWN},
    };
    // Relies on the letter codes being consecutive from A: i = 2 pairs the key "c" with A + 2. The
    // digits below depend on NUM_0 in the same way.
    for (int i = 0; i < 26; ++i)
        keys.emplace_back(std::string(1, static_cast<char>('a' + i)),
                          static_cast<plenko::KeyCode>(static_cast<int>(plenko::KeyCode::A) + i));
    for (int i = 0; i < 10; ++i)
        keys.emplace_back(std::string(1, static_cast<char>('0' + i)),
                          static_cast<plenko::KeyCode>(static_cast<int>(plenko::KeyCode::NUM_0) + i));
    listen("a");
    for (const auto& [xName, key] : keys) {
        SCOPED_TRACE(xName);
        keyboard.press(xName);
        testsupport::runFrame();
        // The unknown key is never down as far as isKeyDown can tell.
        const std::string mark = key == plenko::KeyCode::UNKNOWN ? " (not down?)" : "";
        EXPECT_EQ(takeCalls(), (Calls{down("a", key) + mark}));
        keyboard.release(xName);
        testsupport::runFrame();
        // The unknown key needs no mark here, since not being down is just what a release handler
        // expects.
        EXPECT_EQ(takeCalls(), (Calls{up("a", key)}));
    }
    EXPECT_FALSE(dispatcher->isKeyDown(plenko::KeyCode::UNKNOWN));
}

TEST_F(KeyboardTest, EachKindRegistersOnlyUnderItsOwnType)
{
    // Created directly because listen() would register it under KEYBOARD and take an extra
    // reference, upsetting the counts below.
    EventKeyBord* keys = EventKeyBord::create(target);
    keys->onKeyPressed = [this](Node*, plenko::KeyCode) { calls.push_back("keys"); };
    dispatcher->addEventListener(TOUCH, keys);
    // Still only the creation reference: the refused registration took none.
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

TEST_F(KeyboardTest, HandlerRemovingItsOwnListenerMakesTheNextMissTheKeyWhileAnAddedOneSeesIt)
{
    EventKeyBord* a = listen("a");
    listen("b");
    listen("c");
    // Drops the creation references, so the counts below hold only the dispatcher's and the
    // test's.
    testsupport::drainPool();
    // A copy of the logging handler, needed because the next statement overwrites the member.
    auto pressed = a->onKeyPressed;
    a->onKeyPressed = [this, a, pressed](Node* node, plenko::KeyCode key) {
        dispatcher->removeEventListener(a);
        EXPECT_TRUE(a->isDirty());
        EXPECT_EQ(a->getReferenceCount(), 2); // alive until the frame's drain
        pressed(node, key);
        listen("late");
    };

    tap("space");
    // The result matches a walk by index: a, b, c sit at 0, 1, 2; once a is gone b moves to 0 and
    // c to 1, so the step to 1 skips b, and "late" at 2 is still reached. The release removes
    // nobody, so b hears it.
    EXPECT_EQ(takeCalls(), (Calls{down("a", plenko::KeyCode::SPACE), down("c", plenko::KeyCode::SPACE),
                                  down("late", plenko::KeyCode::SPACE), up("b", plenko::KeyCode::SPACE),
                                  up("c", plenko::KeyCode::SPACE), up("late", plenko::KeyCode::SPACE)}));
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST_F(KeyboardTest, ThePointerIsTheKeyboardListenersPosition)
{
    EventKeyBord* listener = listen("a");
    // No key is pressed; moving the pointer is enough to change the listener's position.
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
    EventKeyBord* keys = listen("keys", node);
    EventTouchListener* touches = EventTouchListener::create(node);
    touches->onTouchBegan = [this](Node*, Event*) {
        calls.push_back("touches");
        return true;
    };
    dispatcher->addEventListener(TOUCH, touches);
    // Until this drain the pool still holds the new node, and removing it from the scene would not
    // destroy it.
    testsupport::drainPool();
    // This listener is not in the registered list, so TearDown will not release it; the test does
    // so at its end.
    touches->retain(); // watch it past its node

    scene->removeChild(node, true); // its last reference
    EXPECT_TRUE(keys->isDirty());
    EXPECT_TRUE(touches->isDirty());
    EXPECT_EQ(keys->getTarget(), nullptr);
    EXPECT_EQ(touches->getTarget(), nullptr);
    testsupport::drainPool();
    EXPECT_EQ(keys->getReferenceCount(), 1); // the dispatcher gave its reference back
    EXPECT_EQ(touches->getReferenceCount(), 1);

    // Tries both kinds of input, a key and then a press inside the window, as either listener
    // could have been left behind.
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
    EventKeyBord* first = listen("first");
    listen("doomed", doomed);
    listen("last");
    testsupport::drainPool();
    // Replaces only the press handler. The logging release handler stays, which is why "first"
    // reports the key going up later.
    first->onKeyPressed = [this, doomed](Node*, plenko::KeyCode) {
        calls.push_back("first destroys");
        scene->removeChild(doomed, true);
    };

    keyboard.press("a");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{"first destroys", down("last", plenko::KeyCode::A)}));
    // The release shows that the dead node's listener stays gone for later changes, while its
    // neighbours still hear them.
    keyboard.release("a");
    testsupport::runFrame();
    EXPECT_EQ(takeCalls(), (Calls{up("first", plenko::KeyCode::A), up("last", plenko::KeyCode::A)}));
}
