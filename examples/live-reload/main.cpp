// Live reload: shows swatch.png from the working directory, large, and
// follows the file as it is saved. Open it in an image editor, draw, save:
// the window shows the new picture from the next frame, at its new size,
// without the program doing anything. A save that is cut short (or any
// file that does not decode) leaves the last good picture on screen and
// one warning line; the next good save is taken.
//
//   live-reload [--frames N]
//
// --frames N ends the program after N frames. Each time the picture
// changes the program prints its size and how many times it was reloaded.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

class SwatchScene : public Scene {
public:
    bool init() override
    {
        swatch = Sprite::create("swatch.png");
        swatch->setPosition(240, 160);
        addChild(swatch);
        fit();
        addScheduleUpdate();
        return true;
    }

    // The sprite needs nothing from the game to show the new picture; the
    // game only looks, to keep it filling the window at any size.
    void update() override
    {
        const unsigned int reloads = swatch->getTexture2D()->getReloadCount();
        if (reloads == seen)
            return;
        seen = reloads;
        fit();
        const Vec2 size = swatch->getContentSize();
        std::printf("live-reload: swatch.png is %g x %g, reload %u\n", size.x, size.y, reloads);
        std::fflush(stdout);
    }

private:
    void fit()
    {
        const Vec2 size = swatch->getContentSize();
        if (size.x > 0 && size.y > 0)
            swatch->setScale(std::min(400.0f / size.x, 240.0f / size.y));
    }

    Sprite* swatch = nullptr;
    unsigned int seen = 0;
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
    {
        Application_Win32 application("live-reload", 480, 320);
        Director* director = Director::getInstance();
        director->setShowDisplayStatus(false);
        // PLENKO_WATCH=1 would do the same for any game, without this line.
        director->setWatchResources(true);
        director->runWithScene(new SwatchScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
