// Record and replay: every click drops a bird at the pointer, turned by a
// random angle from the engine's numbers; Escape quits and prints how many
// birds there were and the last one's angle.
//
//   replay record FILE   play, and record the run to FILE
//   replay replay FILE   play FILE back: your own input is ignored
//   replay               just play
//
// A replay gets the recorded seed, so the birds turn by the same angles, and
// the recorded clicks at the same frames; the engine compares every frame
// with the recording and ends the run with "replay matched N frames" or with
// the first frame that differs (exit status 1). PLENKO_REPLAY_FAST=1 runs
// the replay as fast as the machine can. The same works for any game without
// a line of code: PLENKO_RECORD=FILE and PLENKO_REPLAY=FILE.
#include <cstdio>
#include <cstring>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

class Birds : public Scene {
public:
    bool init() override
    {
        EventMouse* mouse = EventMouse::create(this);
        mouse->onMouseDown = [this](Node*, MouseButton button, Vec2 at) {
            if (button == MouseButton::Left)
                drop(at);
        };
        eventDispatcher->addEventListener(MOUSE, mouse);
        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [this](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE) {
                std::printf("replay: %d birds, the last turned %.3f degrees\n", count, lastAngle);
                Director::getInstance()->end();
            }
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);
        return true;
    }

private:
    void drop(Vec2 at)
    {
        Sprite* bird = Sprite::create("b3.png");
        bird->setPosition(at);
        // What the recording cannot hold, the seed makes the same.
        lastAngle = randomFloat(0.0f, 360.0f);
        bird->setRotation(lastAngle);
        addChild(bird);
        ++count;
    }

    int count = 0;
    float lastAngle = 0.0f;
};

} // namespace

int main(int argc, char** argv)
{
    addResourcePath(EXAMPLE_RES_DIR);
    int status = 0;
    {
        Application_Win32 application("replay", 480, 320);
        // Before the first scene: a replay must set the recorded seed before
        // anything draws a random number.
        if (argc == 3 && std::strcmp(argv[1], "record") == 0)
            Director::getInstance()->startRecording(argv[2]);
        else if (argc == 3 && std::strcmp(argv[1], "replay") == 0 && !Director::getInstance()->startReplay(argv[2]))
            return 1;
        Director::getInstance()->runWithScene(new Birds);
        status = application.run();
        Director::getInstance()->release();
    }
    return status;
}
