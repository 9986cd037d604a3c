// The peer: the same quads as bench_sprites, drawn as sf::Sprite objects
// through SFML 2.5 (which keeps its own GL state cache and draws each sprite
// from a client-side vertex array).
//
//   bench_sprites_sfml --size 32|2 --count N --textures 1|4 [--frames 300]
//                      [--warmup 30] [--glibc-defaults] [--smooth] [--whole-pixels]
//                      [--smoke]
//
// SFML samples textures with GL_NEAREST unless told to smooth them; the
// engine's textures use GL_LINEAR. --smooth makes the peer filter the same
// way, to tell the filter's share of the difference from the rest.
#include <GL/gl.h>

#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "benchclock.h"
#include "frameseries.h"
#include "malloctuning.h"
#include "options.h"
#include "pngfile.h"
#include "scatter.h"
#include "scratchdir.h"
#include "sfmlwindow.h"

namespace {

constexpr float kWidth = 360.0f;
constexpr float kHeight = 640.0f;

int measure(const Options& options, const ScratchDir& dir)
{
    const bool smoke = options.has("--smoke");
    const int size = options.integer("--size", 32);
    const int count = options.integer("--count", 1000);
    const int textures = options.integer("--textures", 1);
    const int frames = smoke ? 5 : options.integer("--frames", 300);
    const int warmup = smoke ? 2 : options.integer("--warmup", 30);
    const bool glibcDefaults = options.has("--glibc-defaults");
    tuneMalloc(glibcDefaults);

    sf::RenderWindow window;
    openPeerWindow(window, "bench");

    // sf::Sprite keeps a pointer to its texture: the textures must not move.
    std::list<sf::Texture> pictures;
    for (int i = 0; i < textures; ++i) {
        const std::string name = dir.file("picture" + std::to_string(i) + ".png");
        pictures.emplace_back();
        if (!writeTestPng(name, size, i) || !pictures.back().loadFromFile(name))
            return 1;
        pictures.back().setSmooth(options.has("--smooth"));
    }
    std::vector<const sf::Texture*> byIndex;
    for (const sf::Texture& texture : pictures)
        byIndex.push_back(&texture);

    const SpotList scattered = scatter(count, kWidth, kHeight);
    const SpotList spots = options.has("--whole-pixels") ? onWholePixels(scattered) : scattered;
    std::vector<sf::Sprite> sprites;
    sprites.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        sprites.emplace_back(*byIndex[static_cast<std::size_t>(i % textures)]);
        sprites.back().setOrigin(size / 2.0f, size / 2.0f);
        // SFML counts y downward from the top.
        sprites.back().setPosition(spots.x[static_cast<std::size_t>(i)],
                                   kHeight - spots.y[static_cast<std::size_t>(i)]);
    }

    FrameSeries series;
    for (int frame = 0; frame < warmup + frames; ++frame) {
        const std::int64_t wall = benchclock::wallNs();
        const std::int64_t cpu = benchclock::threadCpuNs();
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        window.clear();
        for (const sf::Sprite& sprite : sprites)
            window.draw(sprite);
        const std::int64_t issuedCpu = benchclock::threadCpuNs();
        const std::int64_t issuedWall = benchclock::wallNs();
        window.display();
        glFinish();
        const std::int64_t end = benchclock::wallNs();
        if (frame >= warmup)
            series.add(benchclock::ms(end - wall), benchclock::ms(issuedCpu - cpu), benchclock::ms(issuedWall - wall));
    }

    char fields[256];
    std::snprintf(fields, sizeof fields,
                  "\"bench\": \"sprites\", \"impl\": \"%s\", \"size\": %d, \"count\": %d, \"textures\": %d, "
                  "\"malloc_tuned\": %s",
                  options.has("--smooth") ? "sfml_smooth" : "sfml", size, count, textures,
                  glibcDefaults ? "false" : "true");
    std::printf("%s\n", series.json(fields).c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int status;
    {
        ScratchDir dir;
        status = measure(Options(argc, argv), dir);
    }
    std::_Exit(status);
}
