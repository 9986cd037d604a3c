// Sprites deep in a tree against the same sprites one level down, in one
// process, one window and one scene, frame by frame in turn: the two trees
// hang side by side under the scene and each frame shows one of them.
// Depth D: each sprite has D nodes above it up to the scene's child that
// holds its tree (D = 1: the sprites are that child's own children; D = 32:
// a chain of 31 plain nodes under it, the sprites under the last).
//
//   bench_sprite_depth [--size 2] [--count 5000] [--depth 32] [--frames 300]
//                      [--warmup 30] [--smoke]
//
// Prints one JSON line per depth ("depth1", "depthD"); the deep one also
// carries the medians of the frame-by-frame ratios to the shallow one.
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frameseries.h"
#include "issuemark.h"
#include "malloctuning.h"
#include "options.h"
#include "plenko/Plenko.h"
#include "pngfile.h"
#include "scatter.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

constexpr float kWidth = 360.0f;
constexpr float kHeight = 640.0f;

struct Settings {
    int size;
    int count;
    int depth;
    int frames;
    int warmup;
};

Settings readSettings(const Options& options)
{
    const bool smoke = options.has("--smoke");
    return Settings{options.integer("--size", 2), options.integer("--count", 5000), options.integer("--depth", 32),
                    smoke ? 5 : options.integer("--frames", 300), smoke ? 2 : options.integer("--warmup", 30)};
}

// The tree's top node, under the scene, with the sprites `depth` levels
// below it.
Node* buildTree(Scene* scene, const SpotList& spots, const std::string& picture, int depth)
{
    Node* top = Node::create();
    scene->addChild(top);
    Node* parent = top;
    for (int level = 1; level < depth; ++level) {
        Node* link = Node::create();
        parent->addChild(link);
        parent = link;
    }
    for (std::size_t i = 0; i < spots.x.size(); ++i) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setPosition(spots.x[i], spots.y[i]);
        parent->addChild(sprite);
    }
    return top;
}

void frame(const IssueMark* mark, Node* shown, Node* hidden, FrameSeries* series)
{
    shown->setVisible(true);
    hidden->setVisible(false);
    timedEngineFrame(*mark, series);
}

std::string fields(const Settings& settings, int depth)
{
    char buffer[192];
    std::snprintf(buffer, sizeof buffer,
                  "\"bench\": \"sprite_depth\", \"impl\": \"depth%d\", \"size\": %d, \"count\": %d, \"depth\": %d",
                  depth, settings.size, settings.count, depth);
    return buffer;
}

int measure(const Options& options, const ScratchDir& dir)
{
    const Settings settings = readSettings(options);
    tuneMalloc(false);
    const std::string picture = dir.file("picture.png");
    if (!writeTestPng(picture, settings.size, 0)) {
        std::fprintf(stderr, "cannot write %s\n", picture.c_str());
        return 1;
    }
    new Application_Win32("bench", static_cast<int>(kWidth), static_cast<int>(kHeight));
    if (!glfwGetCurrentContext()) {
        std::fprintf(stderr, "no window: is DISPLAY set?\n");
        return 1;
    }
    glfwSwapInterval(0);
    Director::getInstance()->setShowDisplayStatus(false);

    Scene* scene = new Scene;
    Director::getInstance()->runWithScene(scene);
    const SpotList spots = scatter(settings.count, kWidth, kHeight);
    Node* shallow = buildTree(scene, spots, picture, 1);
    Node* deep = buildTree(scene, spots, picture, settings.depth);
    IssueMark* mark = IssueMark::create();
    scene->addChild(mark);

    FrameSeries shallowSeries;
    FrameSeries deepSeries;
    for (int k = 0; k < settings.warmup + settings.frames; ++k) {
        const bool record = k >= settings.warmup;
        // Alternate which goes first, so neither always inherits the other's
        // leftovers (caches, the driver's queue).
        if (k % 2 == 0) {
            frame(mark, shallow, deep, record ? &shallowSeries : nullptr);
            frame(mark, deep, shallow, record ? &deepSeries : nullptr);
        } else {
            frame(mark, deep, shallow, record ? &deepSeries : nullptr);
            frame(mark, shallow, deep, record ? &shallowSeries : nullptr);
        }
    }
    const std::string deepFields = fields(settings, settings.depth) + ", " + pairedRatios(deepSeries, shallowSeries);
    std::printf("%s\n%s\n", shallowSeries.json(fields(settings, 1)).c_str(), deepSeries.json(deepFields).c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int status;
    {
        ScratchDir dir;
        status = measure(Options(argc, argv), dir);
    }
    // The engine's shutdown is not what is measured; leave at once.
    std::_Exit(status);
}
