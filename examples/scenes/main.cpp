// Scenes and buttons: a title screen with a Start button, and a play screen
// with an Exit button. Each screen is a Scene; handing a new one to the
// director replaces the old one, which is destroyed with everything on it.
//
//   scenes
//
// It prints one line as each screen starts and one when Exit ends it.
#include <cstdio>

#include "plenko/Plenko.h"

using namespace plenko;

// Skimmo's res/ folder; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

class PlayScene : public Scene {
public:
    bool init() override
    {
        std::printf("scenes: play\n");
        Director::getInstance()->setClearColor(Color4B(20, 90, 40, 255));

        Text* label = Text::create("Playing", "DejaVuSans.ttf");
        label->setPosition(240, 220);
        addChild(label);

        Button* exitButton = Button::create("exit.png", "exit.png", [](Node*) {
            std::printf("scenes: exit\n");
            Director::getInstance()->end();
        });
        exitButton->setPosition(240, 100);
        addChild(exitButton);
        return true;
    }
};

class TitleScene : public Scene {
public:
    bool init() override
    {
        std::printf("scenes: title\n");
        Director::getInstance()->setClearColor(Color4B(40, 60, 90, 255));

        Sprite* title = Sprite::create("title.png");
        title->setPosition(240, 230);
        addChild(title);

        // A button calls its function when a click on it is let go over it.
        // Scenes are made with new: runWithScene takes that reference. The
        // title scene, this button included, is gone once it returns, so
        // the function touches nothing of it afterwards.
        Button* start =
            Button::create("new.png", "new.png", [](Node*) { Director::getInstance()->runWithScene(new PlayScene); });
        start->setPosition(240, 100);
        addChild(start);
        return true;
    }
};

} // namespace

int main()
{
    addResourcePath(EXAMPLE_RES_DIR);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("scenes", 480, 320);
        Director::getInstance()->runWithScene(new TitleScene);
        application.run();
        Director::getInstance()->release();
    }
    return 0;
}
