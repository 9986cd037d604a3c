// Sprites per frame through the engine and through the floor, in one
// process, one window and one GL context, frame by frame in turn, so both
// see the same machine at the same moment.
//
//   bench_sprites --size 32|2 --count N --textures 1|4 [--frames 300]
//                 [--warmup 30] [--glibc-defaults] [--whole-pixels] [--smoke]
//
// Prints one JSON line per implementation ("engine", "floor"); the engine's
// line also carries the medians of the frame-by-frame ratios to the floor.
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchclock.h"
#include "floorframe.h"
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
    int textures;
    int frames;
    int warmup;
};

// Smoke mode fixes only the frame counts (2 warm-up, 5 recorded) and overrides --frames and
// --warmup; size, count and textures still come from the options.
Settings readSettings(const Options& options)
{
    const bool smoke = options.has("--smoke");
    return Settings{options.integer("--size", 32), options.integer("--count", 1000), options.integer("--textures", 1),
                    smoke ? 5 : options.integer("--frames", 300), smoke ? 2 : options.integer("--warmup", 30)};
}

// The index doubles as the picture's variant and its place in the list, which both drawing paths
// index by sprite number. A failed write ends the process with status 1.
std::vector<std::string> writePictures(const ScratchDir& dir, const Settings& settings)
{
    std::vector<std::string> names;
    for (int i = 0; i < settings.textures; ++i) {
        names.push_back(dir.file("picture" + std::to_string(i) + ".png"));
        if (!writeTestPng(names.back(), settings.size, i)) {
            std::fprintf(stderr, "cannot write %s\n", names.back().c_str());
            std::exit(1);
        }
    }
    return names;
}

// Sprite i takes picture i % count, the same rule as the floor: with 4 pictures, sprite 5 shows
// picture 1. The mark must be added last, so that the sprites are drawn before it reads the
// clocks.
IssueMark* buildScene(const SpotList& spots, const std::vector<std::string>& pictures)
{
    Scene* scene = new Scene;
    Director::getInstance()->runWithScene(scene);
    for (std::size_t i = 0; i < spots.x.size(); ++i) {
        Sprite* sprite = Sprite::create(pictures[i % pictures.size()]);
        sprite->setPosition(spots.x[i], spots.y[i]);
        scene->addChild(sprite);
    }
    IssueMark* mark = IssueMark::create();
    scene->addChild(mark);
    return mark;
}

// Takes the textures from the engine's cache under the names the sprites were created with, so
// both sides sample the same texels. Needs the GL context, so it runs after the window is open.
FloorFrame buildFloor(const SpotList& spots, const std::vector<std::string>& pictures, float size)
{
    std::vector<FloorFrame::Picture> textures;
    for (const std::string& picture : pictures) {
        Texture2D* texture = TextureCache::getInstance()->addFile(picture);
        FloorFrame::Picture entry{texture->getTextureID(), {}};
        // Four corners with two coordinates each: the source must hold at least 8 floats, as many
        // as the array takes.
        std::copy(texture->getCoord2fPoints(), texture->getCoord2fPoints() + 8, entry.coords.begin());
        textures.push_back(entry);
    }
    return FloorFrame(spots, size, std::move(textures), kWidth, kHeight);
}

struct FloorMark {
    std::int64_t wallNs = 0;
    std::int64_t cpuNs = 0;
};

void markFloor(void* context)
{
    FloorMark* mark = static_cast<FloorMark*>(context);
    // The CPU clock is read first here but last at the frame's start, so the CPU interval lies
    // inside the wall interval.
    mark->cpuNs = benchclock::threadCpuNs();
    mark->wallNs = benchclock::wallNs();
}

// Keeps the same order of clock reads and the same closing glFinish as timedEngineFrame; a change
// to one needs the same change in the other, or the ratios compare different things. With a null
// series the frame still runs but is not recorded.
void floorFrame(const FloorFrame& floor, GLFWwindow* window, FrameSeries* series)
{
    FloorMark mark;
    const std::int64_t wall = benchclock::wallNs();
    const std::int64_t cpu = benchclock::threadCpuNs();
    floor.run(window, markFloor, &mark);
    glFinish();
    const std::int64_t end = benchclock::wallNs();
    if (series)
        series->add(benchclock::ms(end - wall), benchclock::ms(mark.cpuNs - cpu), benchclock::ms(mark.wallNs - wall));
}

// Returns bare key-value pairs without braces, so that the caller can append more before passing
// them to json().
std::string fields(const char* impl, const Settings& settings, bool tuned)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "\"bench\": \"sprites\", \"impl\": \"%s\", \"size\": %d, \"count\": %d, \"textures\": %d, "
                  "\"malloc_tuned\": %s",
                  impl, settings.size, settings.count, settings.textures, tuned ? "true" : "false");
    return buffer;
}

int measure(const Options& options, const ScratchDir& dir)
{
    const Settings settings = readSettings(options);
    const bool glibcDefaults = options.has("--glibc-defaults");
    // The flag asks for the untuned allocator, hence the negated value reported as malloc_tuned.
    tuneMalloc(glibcDefaults);

    const std::vector<std::string> pictures = writePictures(dir, settings);
    new Application_Win32("bench", static_cast<int>(kWidth), static_cast<int>(kHeight));
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) {
        std::fprintf(stderr, "no window: is DISPLAY set?\n");
        return 1;
    }
    // Without this, a swap could wait for the display's refresh and hide the cost of the drawing.
    glfwSwapInterval(0);
    // The status text would be extra drawing that the floor has no match for.
    Director::getInstance()->setShowDisplayStatus(false);

    const SpotList scattered = scatter(settings.count, kWidth, kHeight);
    const SpotList spots = options.has("--whole-pixels") ? onWholePixels(scattered) : scattered;
    const IssueMark* mark = buildScene(spots, pictures);
    const FloorFrame floor = buildFloor(spots, pictures, static_cast<float>(settings.size));

    FrameSeries engine;
    FrameSeries plain;
    for (int frame = 0; frame < settings.warmup + settings.frames; ++frame) {
        // With the defaults, frames 0 to 29 only warm up and 30 to 329 are recorded. Both series
        // get one entry per recorded frame, which keeps them paired for the ratios.
        const bool record = frame >= settings.warmup;
        // Alternate which goes first, so neither always inherits the other's
        // leftovers (caches, the driver's queue).
        if (frame % 2 == 0) {
            timedEngineFrame(*mark, record ? &engine : nullptr);
            floorFrame(floor, window, record ? &plain : nullptr);
        } else {
            floorFrame(floor, window, record ? &plain : nullptr);
            timedEngineFrame(*mark, record ? &engine : nullptr);
        }
    }
    const std::string engineFields = fields("engine", settings, !glibcDefaults) + ", " + pairedRatios(engine, plain);
    std::printf("%s\n%s\n", engine.json(engineFields).c_str(),
                plain.json(fields("floor", settings, !glibcDefaults)).c_str());
    // Needed because main leaves through _Exit, which need not flush stdio buffers.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int status;
    {
        // The inner block ends this object's life before _Exit, which runs no destructors.
        ScratchDir dir;
        status = measure(Options(argc, argv), dir);
    }
    // The engine's shutdown is not what is measured; leave at once.
    std::_Exit(status);
}
