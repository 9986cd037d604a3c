// The one-sprite program on the engine, the fair peer of
// bench_onesprite_sfml: a 360 x 640 window, one picture shown as a sprite in
// the middle, the engine's own frame loop. The status text is off (the peer
// draws no text) unless --status is given. bench_launch times it to its
// first swapped frame through the preloaded probe, which also ends it there;
// on its own it runs the given number of frames.
//
//   bench_onesprite --picture FILE [--frames 1] [--status]
#include <string>

#include "options.h"
#include "plenko/Plenko.h"

using namespace plenko;

namespace {

class OneSpriteScene : public Scene {
public:
    OneSpriteScene(const std::string& picture, int frames) : _picture(picture), _frames(frames) {}

    bool init() override
    {
        Sprite* sprite = Sprite::create(_picture);
        sprite->setPosition(180.0f, 320.0f);
        addChild(sprite);
        addScheduleUpdate();
        return true;
    }

    // Runs at the start of every frame: the last one ends the loop after it
    // is drawn.
    void update() override
    {
        if (++_started >= _frames)
            Director::getInstance()->end();
    }

private:
    std::string _picture;
    int _frames;
    int _started = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    {
        Application_Win32 application("onesprite", 360, 640);
        Director::getInstance()->setShowDisplayStatus(options.has("--status"));
        Director::getInstance()->runWithScene(
            new OneSpriteScene(options.text("--picture", "res/bg_day.png"), options.integer("--frames", 1)));
        application.run();
        Director::getInstance()->release();
    }
    return 0;
}
