// Getting started: a window with a bird that follows the pointer, a label, a
// wing sound on every click, and Escape to quit.
//
//   getting-started [--frames N]
//
// --frames N ends the program by itself after N frames (the tests use it).
// On the way out it prints one line: the clicks it heard and where the bird
// was.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

// The pictures and sounds are Skimmo's, in res/ of the source tree:
// CMakeLists.txt passes that folder's full path. Built without it, the
// program expects to be started from the repository's root.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

const int kWidth = 480;
const int kHeight = 320;

// The example's one screen. A scene builds its nodes in init(); update() runs
// once a frame because init() asks for it with addScheduleUpdate().
class GettingStartedScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(40, 60, 90, 255));

        // create() functions hand out autoreleased objects: addChild keeps them.
        Text* label = Text::create("Move the pointer, click, Escape quits", "DejaVuSans.ttf");
        // Set on the font's baseline with its advances and kerning, as type
        // is printed; labels are compact (bitmaps side by side) by default.
        label->setLayout(TextLayout::Typeset);
        label->setFontSize(20);
        label->setPosition(kWidth / 2.0f, kHeight - 30.0f);
        addChild(label);

        bird = Sprite::create("b3.png");
        bird->setScale(3.0f);
        bird->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        addChild(bird);

        // Listeners are bound to a node and go away with it.
        EventTouchListener* touches = EventTouchListener::create(this);
        touches->onTouchBegan = [this](Node*, Event*) {
            AudioEngine::getInstance()->playEffect("Wing.wav");
            ++clicks;
            return true;
        };
        eventDispatcher->addEventListener(TOUCH, touches);

        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);

        addScheduleUpdate();
        return true;
    }

    // Window pixels, origin at the bottom-left corner, like node positions.
    void update() override { bird->setPosition(eventDispatcher->getCursorPosition()); }

    void report() const
    {
        std::printf("getting-started: clicks %d, bird at (%.0f, %.0f)\n", clicks, bird->getPositionX(),
                    bird->getPositionY());
    }

private:
    Sprite* bird = nullptr; // kept alive as a child of the scene
    int clicks = 0;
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
    // Found after the working directory and the program's own folder: a
    // picture, sound or font is then named by its file name alone.
    addResourcePath(EXAMPLE_RES_DIR);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        // Opens the window; everything that draws is made after this.
        Application_Win32 application("getting-started", kWidth, kHeight);
        Director* director = Director::getInstance();
        GettingStartedScene* scene = new GettingStartedScene; // the director takes this reference
        director->runWithScene(scene);
        if (frames > 0) // the scheduler steps 1/60 s a frame
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
