// Keyboard: the arrow keys move a bird for as long as they are held, every
// key pressed and let go is printed by name, and Escape quits.
//
//   keyboard [--frames N]
//
// --frames N ends the program after N frames. It prints "keyboard: pressed
// <KEY>" and "keyboard: released <KEY>" as keys go down and up, and where the
// bird ended up on the way out.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

// Skimmo's res/ folder; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

const float kSpeed = 4.0f; // pixels per frame

std::string keyName(KeyCode key)
{
    // Letters and digits follow each other in KeyCode.
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1, static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(KeyCode::A))));
    if (key >= KeyCode::NUM_0 && key <= KeyCode::NUM_9)
        return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::NUM_0))));
    switch (key) {
    case KeyCode::SPACE:
        return "SPACE";
    case KeyCode::ENTER:
        return "ENTER";
    case KeyCode::ESCAPE:
        return "ESCAPE";
    case KeyCode::BACKSPACE:
        return "BACKSPACE";
    case KeyCode::TAB:
        return "TAB";
    case KeyCode::LEFT:
        return "LEFT";
    case KeyCode::RIGHT:
        return "RIGHT";
    case KeyCode::UP:
        return "UP";
    case KeyCode::DOWN:
        return "DOWN";
    default:
        return "UNKNOWN";
    }
}

class KeyboardScene : public Scene {
public:
    bool init() override
    {
        Text* label = Text::create("Arrow keys move the bird, Escape quits", "DejaVuSans.ttf");
        label->setFontSize(20);
        label->setPosition(240, 290);
        addChild(label);

        bird = Sprite::create("b3.png");
        bird->setScale(2.0f);
        bird->setPosition(240, 160);
        addChild(bird);

        // Keys arrive in the order they happened, once per frame, before the
        // scene is drawn: a press and a release within one frame are both
        // seen. Auto-repeat is not reported.
        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            std::printf("keyboard: pressed %s\n", keyName(key).c_str());
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
        };
        keys->onKeyReleased = [](Node*, KeyCode key) { std::printf("keyboard: released %s\n", keyName(key).c_str()); };
        eventDispatcher->addEventListener(KEYBOARD, keys);

        addScheduleUpdate();
        return true;
    }

    // Held keys are asked for every frame, rather than followed through
    // their presses and releases.
    void update() override
    {
        Vec2 step;
        if (eventDispatcher->isKeyDown(KeyCode::LEFT))
            step.x -= kSpeed;
        if (eventDispatcher->isKeyDown(KeyCode::RIGHT))
            step.x += kSpeed;
        if (eventDispatcher->isKeyDown(KeyCode::DOWN))
            step.y -= kSpeed;
        if (eventDispatcher->isKeyDown(KeyCode::UP))
            step.y += kSpeed;
        bird->setPosition(bird->getPosition() + step);
    }

    void report() const { std::printf("keyboard: bird at (%.0f, %.0f)\n", bird->getPositionX(), bird->getPositionY()); }

private:
    Sprite* bird = nullptr;
};

// The number after --frames, or 0 when there is none.
int frameLimit(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = frameLimit(argc, argv);
    addResourcePath(EXAMPLE_RES_DIR);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("keyboard", 480, 320);
        Director* director = Director::getInstance();
        KeyboardScene* scene = new KeyboardScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
