// Frame pacing of the real application loop (Application_Win32::run) with a
// light scene: a few sprites and the status text. The scene's per-frame
// update runs at the start of every frame and notes the time.
//
//   bench_pacing [--frames 600] [--warmup 30] [--smoke]
//
// The first frames are left out: the first draw compiles the renderer's
// shaders and loads the sine table, which takes tens of milliseconds once.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "malloctuning.h"
#include "options.h"
#include "pacingseries.h"
#include "plenko/Plenko.h"
#include "pngfile.h"
#include "scatter.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

class PacingScene : public Scene {
public:
    PacingScene(int warmup, int frames, const std::string& picture)
        : _warmup(warmup), _frames(frames), _picture(picture)
    {
    }

    bool init() override
    {
        const SpotList spots = scatter(8, 360.0f, 640.0f);
        for (std::size_t i = 0; i < spots.x.size(); ++i) {
            Sprite* sprite = Sprite::create(_picture);
            sprite->setPosition(spots.x[i], spots.y[i]);
            addChild(sprite);
        }
        addScheduleUpdate();
        return true;
    }

    void update() override
    {
        if (_warmup > 0) {
            --_warmup;
            return;
        }
        series.frameStarted();
        if (series.frames() >= _frames)
            Director::getInstance()->end();
    }

    PacingSeries series;

private:
    int _warmup;
    int _frames;
    std::string _picture;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const bool smoke = options.has("--smoke");
    const int frames = smoke ? 10 : options.integer("--frames", 600);
    const int warmup = smoke ? 2 : options.integer("--warmup", 30);
    tuneMalloc(options.has("--glibc-defaults"));
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::string result;
    {
        ScratchDir dir;
        const std::string picture = dir.file("picture.png");
        if (!writeTestPng(picture, 32, 0))
            return 1;
        Application_Win32 application("bench", 360, 640);
        PacingScene* scene = new PacingScene(warmup, frames, picture);
        Director::getInstance()->runWithScene(scene);
        application.run();
        result = scene->series.json("\"bench\": \"pacing\", \"impl\": \"engine\"");
    }
    std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
