// Skimmo's play scene on the engine: the game's own GameScene (compiled from
// game/gamescene.cpp, unchanged) in the engine's real run loop, with every
// service the game starts, played by the scripted pilot. Run it in a folder
// that holds Skimmo's "res/" (with the packed sheet) and "3.ttf".
//
//   bench_skimmo_engine [--frames 600] [--warmup 30]
//
// Prints one JSON line: the frame-start intervals and CPU seconds per second
// over the measured frames (PacingSeries) and the play's trace.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gameconstants.h"
#include "gamescene.h"
#include "malloctuning.h"
#include "options.h"
#include "pacingseries.h"
#include "playtrace.h"
#include "plenko/Plenko.h"
#include "skimmopilot.h"
#include "skimmoplay.h"

using namespace plenko;

namespace {

// The title scene registers the bird's animation before play starts; the
// play scene only looks it up.
void registerFlyAnimation()
{
    SpriteSheet* sheet = SpriteSheet::create(skimmo::kSheetFile);
    Animation* animation = Animation::create();
    animation->addFramesFromSheet(sheet, {"b1.png", "b2.png", "b3.png"});
    animation->setPerFrameDelay(0.1f);
    animation->setLoops(-1);
    animation->setOriginTexture(true);
    AnimationCache::getInstance()->addAnimation("fly", animation);
}

// Rides along in the play scene, on the per-frame list after the scene
// itself: notes each frame's start, reads the bird and the pipes from the
// scene's nodes and flaps through the scene's own flap().
class Pilot : public Node {
public:
    Pilot(GameScene* scene, int warmup, int frames) : _scene(scene), _warmup(warmup), _frames(frames) {}

    /// False when the scene's nodes are not laid out as the pilot expects.
    bool findNodes()
    {
        // The play scene adds the background, the bird, the two pairs (lower
        // pipe last), the game-over layer and the score, in this order.
        if (_scene->getChildCount() < 8)
            return false;
        _bird = dynamic_cast<Sprite*>(_scene->getChildAt(1));
        for (int i = 0; i < 4; ++i)
            _pipes[i] = dynamic_cast<Sprite*>(_scene->getChildAt(2 + i));
        _overLayer = _scene->getChildAt(6);
        return _bird && _pipes[0] && _pipes[1] && _pipes[2] && _pipes[3] && _overLayer;
    }

    void update() override
    {
        if (_overLayer->isVisible()) {
            lost = true;
            Director::getInstance()->end();
            return;
        }
        const bool measured = _warmup-- <= 0;
        if (measured)
            series.frameStarted();
        const skimmopilot::Pair first{_pipes[1]->getPositionX(), _pipes[1]->getPositionY()};
        const skimmopilot::Pair second{_pipes[3]->getPositionX(), _pipes[3]->getPositionY()};
        if (skimmopilot::shouldFlap(_bird->getPositionX(), _bird->getPositionY(), first, second)) {
            _scene->flap();
            if (measured)
                trace.addEvent();
        }
        if (!measured)
            return;
        trace.addFrame();
        trace.addPosition(_bird->getPositionY());
        for (Sprite* pipe : _pipes) {
            trace.addPosition(pipe->getPositionX());
            trace.addPosition(pipe->getPositionY());
        }
        if (series.frames() >= _frames)
            Director::getInstance()->end();
    }

    PacingSeries series;
    PlayTrace trace;
    bool lost = false;

private:
    GameScene* _scene;
    Sprite* _bird = nullptr;
    Sprite* _pipes[4] = {};
    Node* _overLayer = nullptr;
    int _warmup;
    int _frames;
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
        Application_Win32 application("skimmo", skimmo::kWindowWidth, skimmo::kWindowHeight);
        // The peer draws its gaps from the same generator and seed.
        setRandomSeed(kPipeSeed);
        registerFlyAnimation();
        GameScene* scene = new GameScene();
        Director::getInstance()->runWithScene(scene);
        Pilot* pilot = new Pilot(scene, warmup, frames);
        scene->addChild(pilot);
        pilot->release();
        if (!pilot->findNodes()) {
            std::fprintf(stderr, "the play scene's nodes are not where the pilot looks\n");
            return 1;
        }
        pilot->addScheduleUpdate();
        application.run();
        if (pilot->lost) {
            std::fprintf(stderr, "the pilot lost the round\n");
            return 1;
        }
        result = pilot->series.json("\"bench\": \"games\", \"game\": \"skimmo\", \"impl\": \"engine\", " +
                                    pilot->trace.json());
    }
    std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
