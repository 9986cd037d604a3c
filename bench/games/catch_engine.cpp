// The catch game on the engine: twelve falling fruit sprites, a basket
// sprite, the score as a Text label, the lives as DrawNode circles and a
// DrawNode rectangle that flashes over the window on a catch, moved by
// CatchPlay, in the engine's real run loop (status lines on, the engine's
// default). Run it in a folder that holds "3.ttf"; it writes its pictures
// into "catch-pictures/" there.
//
//   bench_catch_engine [--frames 600] [--warmup 30]
//
// Prints one JSON line: the frame-start intervals and CPU seconds per second
// over the measured frames (PacingSeries) and the play's trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catchpictures.h"
#include "catchplay.h"
#include "malloctuning.h"
#include "options.h"
#include "pacingseries.h"
#include "playtrace.h"
#include "plenko/Plenko.h"

using namespace plenko;

namespace {

constexpr float kWidth = 360.0f;
constexpr float kHeight = 640.0f;
constexpr float kLifeRadius = 8.0f;

class CatchScene : public Scene {
public:
    CatchScene(const std::string& pictures, int warmup, int frames)
        : _pictures(pictures), _warmup(warmup), _frames(frames)
    {
    }

    bool init() override
    {
        for (int i = 0; i < CatchPlay::kFruits; ++i) {
            _fruits[i] = Sprite::create(fruitPicture(_pictures, i));
            addChild(_fruits[i]);
        }
        _basket = Sprite::create(_pictures + "/basket.png");
        addChild(_basket);
        _score = Text::create("0");
        _score->setFontSize(30);
        _score->setAnchorPoint(Vec2(0.0f, 0.5f));
        _score->setPosition(10.0f, kHeight - 30.0f);
        addChild(_score);
        _lives = DrawNode::create();
        addChild(_lives);
        _flash = DrawNode::create();
        _flash->drawRect(Vec2(0.0f, 0.0f), Vec2(kWidth, kHeight), Color4B(255, 255, 255, 96));
        addChild(_flash);
        show();
        addScheduleUpdate();
        return true;
    }

    void update() override
    {
        const bool measured = _warmup-- <= 0;
        if (measured)
            series.frameStarted();
        const int scoreBefore = _play.score();
        _play.step();
        show();
        if (!measured)
            return;
        trace.addFrame();
        for (int i = _play.score() - scoreBefore; i > 0; --i)
            trace.addEvent();
        trace.addPosition(_play.basketX());
        for (int i = 0; i < CatchPlay::kFruits; ++i) {
            trace.addPosition(_play.fruit(i).x);
            trace.addPosition(_play.fruit(i).y);
            trace.addPosition(_play.fruit(i).rotation);
        }
        trace.addPosition(static_cast<float>(_play.lives()));
        if (series.frames() >= _frames)
            Director::getInstance()->end();
    }

    PacingSeries series;
    PlayTrace trace;

private:
    // Puts the nodes where the play is; the label and the circles change
    // only when the score or the lives do, as a game would do it.
    void show()
    {
        for (int i = 0; i < CatchPlay::kFruits; ++i) {
            const CatchPlay::Fruit& fruit = _play.fruit(i);
            _fruits[i]->setPosition(fruit.x, fruit.y);
            _fruits[i]->setRotation(fruit.rotation);
        }
        _basket->setPosition(_play.basketX(), CatchPlay::kBasketY);
        if (_play.score() != _shownScore) {
            _shownScore = _play.score();
            _score->setString(std::to_string(_shownScore));
        }
        if (_play.lives() != _shownLives) {
            _shownLives = _play.lives();
            _lives->clear();
            for (int i = 0; i < _shownLives; ++i)
                _lives->drawCircle(Vec2(kWidth - 20.0f - 22.0f * static_cast<float>(i), kHeight - 20.0f), kLifeRadius,
                                   Color4B(230, 40, 60, 255));
        }
        _flash->setVisible(_play.flash() > 0);
        _flash->setOpacity(static_cast<float>(_play.flash()) / CatchPlay::kFlashFrames);
    }

    std::string _pictures;
    int _warmup;
    int _frames;
    CatchPlay _play;
    Sprite* _fruits[CatchPlay::kFruits] = {};
    Sprite* _basket = nullptr;
    Text* _score = nullptr;
    DrawNode* _lives = nullptr;
    DrawNode* _flash = nullptr;
    int _shownScore = 0;
    int _shownLives = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const int frames = options.integer("--frames", 600);
    const int warmup = options.integer("--warmup", 30);
    tuneMalloc(options.has("--glibc-defaults"));
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::string result;
    {
        const std::string folder = "catch-pictures";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        if (!writeCatchPictures(folder))
            return 1;
        Application_Win32 application("catch", static_cast<int>(kWidth), static_cast<int>(kHeight));
        CatchScene* scene = new CatchScene(folder, warmup, frames);
        Director::getInstance()->runWithScene(scene);
        application.run();
        result = scene->series.json("\"bench\": \"games\", \"game\": \"catch\", \"impl\": \"engine\", " +
                                    scene->trace.json());
    }
    std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
