// Gamepads through SDL's virtual joysticks (no hardware here): pads coming
// and going, every button and axis, the dead zone, two pads at once, a
// mapping for a pad SDL does not know, rumble, and listeners taken off in
// the middle of a dispatch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventgamepad.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"

using namespace plenko;
using testsupport::EngineTest;

namespace {

// One virtual pad of SDL's, driven by the test as a player would drive a
// real one.
class VirtualPad {
public:
    // Attaches the pad to SDL and opens it, so a failed attach shows up here as a test failure
    // carrying SDL's own message. The vendor and product numbers go into the GUID that SDL builds
    // for the pad; the tests that attach two pads give the second one another product number.
    explicit VirtualPad(const char* name, Uint16 type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, bool rumble = false,
                        Uint16 product = 0x1234)
    {
        SDL_VirtualJoystickDesc desc;
        // The fields not set below have to be zero, callbacks above all: without rumble,
        // desc.Rumble stays null, and SDL then reports that the pad cannot rumble.
        SDL_zero(desc);
        // SDL refuses a description whose version is not the one it was built with.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = type;
        // Axes and buttons are counted in SDL's standard controller order, so the tests can pass
        // SDL_CONTROLLER_* values straight to axis() and button().
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x0ee7;
        desc.product_id = product;
        desc.name = name;
        // SDL hands this pointer back to the rumble callback, so the pad has to stay at this
        // address while it is attached.
        desc.userdata = this;
        if (rumble)
            desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
                // The lambda captures nothing, as it must to become a plain function pointer, and
                // finds its pad through userdata. Each call replaces the pair, so rumbled holds
                // the last strengths asked for, and 0 tells SDL the call succeeded.
                static_cast<VirtualPad*>(self)->rumbled = {low, high};
                return 0;
            };
        index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // Setting buttons and axes, and reading the GUID, all go through this open handle.
        joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
    }
    // Harmless after an explicit detach(), which has left joystick null.
    ~VirtualPad() { detach(); }

    // This only stores the new state in the virtual device. SDL turns it into an event at its next
    // joystick update, which is why the tests run a frame before they look for a result.
    void button(int button, bool down) { SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0); }
    void axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    void detach()
    {
        if (!joystick)
            return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(indexNow());
    }
    std::string guid() const
    {
        // A GUID prints as 32 hex digits and a terminator, so 64 bytes are more than enough. The
        // pad must still be open.
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
        return text;
    }
    // The low and high motor strengths in that order; empty until SDL first calls back.
    std::vector<Uint16> rumbled;

private:
    // Device indices move down as earlier pads go.
    int indexNow() const
    {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance())
                return i;
        return index;
    }
    SDL_JoystickID instance() const { return joystick ? SDL_JoystickInstanceID(joystick) : instanceId; }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instanceId = -1;
};

// Indexed by the value of GamepadButton, so the order must follow that enum. There are 15 names,
// and a button added to the enum needs its name here too, or the loop over GamepadButton::Count
// reads past the end.
const char* const kButtonNames[] = {"South",         "East",   "West",      "North",      "Back",
                                    "Guide",         "Start",  "LeftStick", "RightStick", "LeftShoulder",
                                    "RightShoulder", "DpadUp", "DpadDown",  "DpadLeft",   "DpadRight"};

// Listeners made by listen() write what they hear into log, and take() hands the lines over and
// empties it, so each check sees only what came since the one before.
class GamepadTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        dispatcher = Director::getInstance()->getEventDispatcher();
    }

    // A listener on node logging every change as a line.
    EventGamepad* listen(const std::string& who, Node* node)
    {
        EventGamepad* listener = EventGamepad::create(node);
        // The handlers outlive this call, so who is captured by value.
        listener->onConnected = [this, who](Node*, int id, const std::string& name) {
            // take() does not clear ids: they pile up in the order of connection, and ids[0] stays
            // the first pad heard of.
            ids.push_back(id);
            log.push_back(who + " connected " + name);
        };
        listener->onDisconnected = [this, who](Node*, int) { log.push_back(who + " disconnected"); };
        listener->onButtonPressed = [this, who](Node*, int, GamepadButton b) {
            log.push_back(who + " down " + kButtonNames[static_cast<int>(b)]);
        };
        listener->onButtonReleased = [this, who](Node*, int, GamepadButton b) {
            log.push_back(who + " up " + kButtonNames[static_cast<int>(b)]);
        };
        listener->onAxisMoved = [this, who](Node*, int, GamepadAxis axis, float value) {
            // std::to_string prints six decimals, so a centred stick on axis 0 reads "axis 0
            // 0.000000", the text the tests compare with.
            log.push_back(who + " axis " + std::to_string(static_cast<int>(axis)) + " " + std::to_string(value));
        };
        dispatcher->addEventListener(GAMEPAD, listener);
        return listener;
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
    std::vector<int> ids;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(GamepadTest, APadConnectsAndEveryButtonArrivesInTheStandardLayout)
{
    // The listener is added before the pad is attached, so that it is there to hear the
    // connection.
    listen("a", scene);
    VirtualPad pad("Test Pad");
    testsupport::runFrame();
    ASSERT_EQ(take(), (Lines{"a connected Test Pad"}));
    ASSERT_EQ(ids.size(), 1u);
    const int id = ids[0];
    EXPECT_EQ(dispatcher->getGamepadIds(), std::vector<int>{id});
    EXPECT_EQ(dispatcher->getGamepadName(id), "Test Pad");

    // b serves as SDL's button number, as the engine's GamepadButton and as the index of the name,
    // so the loop also proves that the three orders agree: 0 is SDL's A, the engine's South and
    // "South".
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
        SCOPED_TRACE(kButtonNames[b]);
        const auto button = static_cast<GamepadButton>(b);
        pad.button(b, true);
        testsupport::runFrame();
        EXPECT_EQ(take(), (Lines{std::string("a down ") + kButtonNames[b]}));
        EXPECT_TRUE(dispatcher->isGamepadButtonDown(id, button));
        pad.button(b, false);
        // SDL holds the Guide button down for a quarter of a second at least.
        Lines lines;
        // Sixty tries with a 10 ms sleep after each empty one wait at least 600 ms, well past the
        // Guide button's quarter of a second. If no release comes, lines stays empty and the
        // comparison below fails.
        for (int frame = 0; frame < 60 && lines.empty(); ++frame) {
            testsupport::runFrame();
            lines = take();
            if (lines.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(lines, (Lines{std::string("a up ") + kButtonNames[b]}));
        EXPECT_FALSE(dispatcher->isGamepadButtonDown(id, button));
    }
    EXPECT_FALSE(dispatcher->isGamepadButtonDown(id + 1000, GamepadButton::South)) << "no such pad";
}

TEST_F(GamepadTest, AxesGoThroughTheDeadZoneAndTriggersReadFromZeroToOne)
{
    listen("a", scene);
    VirtualPad pad("Test Pad");
    testsupport::runFrame();
    const int id = ids.at(0);
    take();
    dispatcher->setGamepadDeadZone(0.2f);
    EXPECT_FLOAT_EQ(dispatcher->getGamepadDeadZone(), 0.2f);

    // Within the dead zone: nothing changes.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);
    // 6000 / 32767 is about 0.18, just short of the 0.2 dead zone.
    testsupport::runFrame();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(dispatcher->getGamepadAxis(id, GamepadAxis::LeftX), 0.0f);

    // Outside the dead zone the rest of the travel is stretched over the whole range: (|raw| /
    // 32767 - 0.2) / 0.8, with the sign put back. 19660 is 0.6 of the way, which gives 0.5; -16384
    // gives about -0.375; the right trigger, a quarter down, gives about 0.0625.
    const struct {
        int axis;
        Sint16 raw;
        GamepadAxis engine;
        float value;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, 19660, GamepadAxis::RightX, (19660 / 32767.0f - 0.2f) / 0.8f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, GamepadAxis::RightY, -(16384 / 32767.0f - 0.2f) / 0.8f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, GamepadAxis::LeftTrigger, 1.0f},
        // SDL reads a virtual trigger's -32768 .. 32767 as 0 .. 32767: -16384
        // is a quarter of the way down.
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -16384, GamepadAxis::RightTrigger, (8192 / 32767.0f - 0.2f) / 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        pad.axis(c.axis, c.raw);
        testsupport::runFrame();
        const Lines lines = take();
        // Axes from earlier cases stay pushed, but an axis that has not moved logs nothing, so
        // each case adds exactly one line.
        ASSERT_EQ(lines.size(), 1u);
        // The tolerance also covers -32768 / 32767, which lies about 0.00003 beyond -1.
        EXPECT_NEAR(dispatcher->getGamepadAxis(id, c.engine), c.value, 1e-4);
    }
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    testsupport::runFrame();
    // The text comparison asks for a plain zero: a negative zero would print as "-0.000000".
    EXPECT_EQ(take(), (Lines{"a axis 0 0.000000"}));
}

// A pad pulled out while a button is held and a stick is pushed: the
// release and the centred stick come before the disconnection.
TEST_F(GamepadTest, APadThatGoesMidPressReleasesWhatItHeldThenDisconnects)
{
    listen("a", scene);
    VirtualPad pad("Test Pad");
    testsupport::runFrame();
    const int id = ids.at(0);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    testsupport::runFrame();
    // Drops the connection, press and axis lines, so that only what the unplugging causes is
    // compared.
    take();
    pad.detach();
    testsupport::runFrame();
    EXPECT_EQ(take(), (Lines{"a axis 0 0.000000", "a up South", "a disconnected"}));
    // The id no longer belongs to a pad, and asking about it still gives "not down" and a centred
    // axis.
    EXPECT_FALSE(dispatcher->isGamepadButtonDown(id, GamepadButton::South));
    EXPECT_EQ(dispatcher->getGamepadAxis(id, GamepadAxis::LeftX), 0.0f);
    EXPECT_TRUE(dispatcher->getGamepadIds().empty());
}

TEST_F(GamepadTest, TwoPadsAtOnceEachWithItsIdAndName)
{
    listen("a", scene);
    VirtualPad first("First Pad");
    VirtualPad second("Second Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, false, 0x4321);
    testsupport::runFrame();
    EXPECT_EQ(take(), (Lines{"a connected First Pad", "a connected Second Pad"}));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    testsupport::runFrame();
    // The log lines do not name the pad, so the state is asked for by id to show that the press
    // reached the second pad alone.
    EXPECT_FALSE(dispatcher->isGamepadButtonDown(ids[0], GamepadButton::East));
    EXPECT_TRUE(dispatcher->isGamepadButtonDown(ids[1], GamepadButton::East));
    EXPECT_EQ(dispatcher->getGamepadName(ids[1]), "Second Pad");
}

TEST_F(GamepadTest, AMappingMakesAPadSdlDoesNotKnowAGamepad)
{
    listen("a", scene);
    // With this type SDL makes up no mapping of its own, so the device stays a plain joystick.
    VirtualPad unknown("Odd Stick", SDL_JOYSTICK_TYPE_UNKNOWN);
    testsupport::runFrame();
    EXPECT_TRUE(take().empty()) << "not a gamepad without a mapping";
    // South on its button 3, East on 2: the mapping decides.
    const std::string mapping =
        "# a comment line\n" + unknown.guid() + ",Mapped Stick,a:b3,b:b2,x:b1,y:b0,leftx:a0,lefty:a1,platform:Linux,\n";
    // The result counts the mappings added, and the comment line is not one of them. The text
    // starts with this pad's own GUID, which is how SDL matches it to the device, and SDL skips
    // entries meant for another platform than the one it runs on.
    EXPECT_EQ(dispatcher->addGamepadMappings(mapping), 1);
    testsupport::runFrame();
    // The pad was attached all along; the mapping alone makes it connect, under the mapping's name
    // instead of "Odd Stick".
    EXPECT_EQ(take(), (Lines{"a connected Mapped Stick"}));
    unknown.button(3, true);
    testsupport::runFrame();
    EXPECT_EQ(take(), (Lines{"a down South"}));
    // Text without a usable mapping gives -1, not a count of 0.
    EXPECT_EQ(dispatcher->addGamepadMappings("not a mapping"), -1);
}

TEST_F(GamepadTest, RumbleReachesAPadThatHasItAndSaysNoOtherwise)
{
    listen("a", scene);
    VirtualPad plain("Plain Pad");
    VirtualPad shaking("Shaking Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, true, 0x4321);
    testsupport::runFrame();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_FALSE(dispatcher->rumbleGamepad(ids[0], 1.0f, 1.0f, 0.2f));
    EXPECT_TRUE(dispatcher->rumbleGamepad(ids[1], 1.0f, 0.5f, 0.2f));
    // Strengths from 0 to 1 are scaled to 65535 and rounded: 0.5 gives 32767.5, which becomes
    // 32768.
    EXPECT_EQ(shaking.rumbled, (std::vector<Uint16>{65535, 32768}));
    EXPECT_FALSE(dispatcher->rumbleGamepad(12345, 1.0f, 1.0f, 0.2f)) << "no such pad";
}

// Listeners taken off by an earlier one's handler, in every way a game can:
// the others still hear the change; the ones taken off never again.
TEST_F(GamepadTest, ListenersLeftDuringADispatchHearTheChangeWhateverTheOthersDo)
{
    // One pad serves all four passes, while the nodes and listeners are made anew in each.
    VirtualPad pad("Test Pad");
    for (const char* how : {"itself", "the next", "its node destroyed", "the next one's node destroyed"}) {
        SCOPED_TRACE(how);
        Node* first = Node::create();
        Node* second = Node::create();
        Node* third = Node::create();
        for (Node* node : {first, second, third})
            scene->addChild(node);
        EventGamepad* a = listen("a", first);
        EventGamepad* b = listen("b", second);
        listen("c", third);
        // Replaces the handler that listen() set. The references point at this pass's locals,
        // which live until its end, after the last press of the pass.
        a->onButtonPressed = [&, how](Node*, int, GamepadButton) {
            log.push_back("a down");
            // A std::string makes the comparisons below go by text, not by pointer.
            const std::string way = how;
            if (way == "itself")
                dispatcher->removeEventListener(a);
            else if (way == "the next")
                dispatcher->removeEventListener(b);
            else if (way == "its node destroyed")
                first->removeFromParent();
            else
                second->removeFromParent();
        };
        testsupport::runFrame();
        // Drops whatever the new listeners heard before the press.
        take();
        pad.button(SDL_CONTROLLER_BUTTON_A, true);
        testsupport::runFrame();
        const std::string way = how;
        // b misses the press only when a takes off b itself or destroys b's node before b's turn.
        // c is never touched, so it hears the press in each pass.
        const bool bHears = way == "itself" || way == "its node destroyed";
        Lines expected = {"a down"};
        if (bHears)
            expected.push_back("b down South");
        expected.push_back("c down South");
        EXPECT_EQ(take(), expected);
        // The button has to come up again, or the next pass's press would be no change and nothing
        // would be dispatched.
        pad.button(SDL_CONTROLLER_BUTTON_A, false);
        testsupport::runFrame();
        // Clears this pass's nodes away; a listener left over would add lines to the next pass's
        // log.
        scene->removeAllChildren(true);
        testsupport::runFrame();
        take();
    }
}

namespace {

// A node the pads move: each South press steps it right, the left stick's
// y places it; the scene's hash follows both.
class PadScene : public Scene {
public:
    bool init() override
    {
        mover = Node::create();
        addChild(mover);
        EventGamepad* pads = EventGamepad::create(this);
        // x adds up and y is set outright, so a press lost or doubled in the replay shows in x for
        // good, and a wrong last stick value shows in y.
        pads->onButtonPressed = [this](Node*, int, GamepadButton button) {
            if (button == GamepadButton::South)
                mover->setPositionX(mover->getPositionX() + 10);
        };
        pads->onAxisMoved = [this](Node*, int, GamepadAxis axis, float value) {
            if (axis == GamepadAxis::LeftY)
                mover->setPositionY(100 * value);
        };
        eventDispatcher->addEventListener(GAMEPAD, pads);
        return true;
    }
    Node* mover = nullptr;
};

} // namespace

// A pad's input is recorded and replayed like the keys: the replay matches
// every frame, and a real pad pressed meanwhile is not heard.
TEST(GamepadReplay, PadInputReplaysToTheSameHashesAndRealPadsAreNotHeard)
{
    // Outlives both engine runs: the first writes the recording here and the second reads it.
    testsupport::TempDir dir;
    // Done before the engine starts, so that record or replay settings from the caller's
    // environment do not reach this test.
    unsetenv("PLENKO_RECORD");
    unsetenv("PLENKO_REPLAY");
    setenv("PLENKO_REPLAY_FAST", "1", 1);
    testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startRecording(dir.file("pad.rec")));
    auto* recorded = new PadScene;
    Director::getInstance()->runWithScene(recorded);
    {
        // The inner scope ends the pad's life while the first engine is still running.
        VirtualPad pad("Recorded Pad");
        testsupport::runFrames(2);
        for (int i = 0; i < 3; ++i) {
            pad.button(SDL_CONTROLLER_BUTTON_A, true);
            // The stick goes to -20000, -5000 and 10000, a new value with each press.
            pad.axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-20000 + 15000 * i));
            testsupport::runFrame();
            pad.button(SDL_CONTROLLER_BUTTON_A, false);
            testsupport::runFrame();
        }
        // Pulled out while still recording, so that the disconnection gets into the file as well.
        pad.detach();
        testsupport::runFrames(2);
    }
    // Copied out before the engine ends, since it is compared with the replay later.
    const Vec2 end = recorded->mover->getPosition();
    testsupport::endEngine();
    // Three presses of 10 each.
    EXPECT_EQ(end.x, 30.0f);
    const std::string text = testsupport::readFile(dir.file("pad.rec"));
    // The spaces on both sides make each search match a whole word of the recording.
    EXPECT_NE(text.find(" padconnect "), std::string::npos) << text;
    EXPECT_NE(text.find(" paddown "), std::string::npos);
    EXPECT_NE(text.find(" padaxis "), std::string::npos);
    EXPECT_NE(text.find(" paddisconnect "), std::string::npos);

    Application_Win32* application = testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startReplay(dir.file("pad.rec")));
    auto* replayed = new PadScene;
    Director::getInstance()->runWithScene(replayed);
    VirtualPad intruder("Real Pad");
    // Held down before the run begins: if it were heard, the press would add 10 to x and the full
    // stick would set y to 100.
    intruder.button(SDL_CONTROLLER_BUTTON_A, true);
    intruder.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    // Nothing in the test stops this run, so it has to end by itself once the replay is through.
    EXPECT_EQ(application->run(), 0);
    // Compared without a tolerance: the replay must land on exactly the same floats.
    EXPECT_EQ(replayed->mover->getPositionX(), end.x);
    EXPECT_EQ(replayed->mover->getPositionY(), end.y);
    // The destructor runs only after endEngine(), so the pad is taken off here while the engine is
    // up, and the destructor then finds nothing to do.
    intruder.detach();
    testsupport::endEngine();
}
