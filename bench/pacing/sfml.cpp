// The peer's paced loop: an SFML window limited to 60 frames per second
// (SFML sleeps between frames), drawing the same light scene.
//
//   bench_pacing_sfml [--frames 600] [--warmup 30] [--smoke]
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "malloctuning.h"
#include "options.h"
#include "pacingseries.h"
#include "pngfile.h"
#include "scatter.h"
#include "scratchdir.h"
#include "sfmlwindow.h"

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const bool smoke = options.has("--smoke");
    const int frames = smoke ? 10 : options.integer("--frames", 600);
    int warmup = smoke ? 2 : options.integer("--warmup", 30);
    tuneMalloc(options.has("--glibc-defaults"));

    // Declared outside the block so the JSON outlives the window, the texture and the scratch
    // directory, which are destroyed at its end.
    std::string result;
    {
        ScratchDir dir;
        const std::string name = dir.file("picture.png");
        sf::Texture picture;
        if (!writeTestPng(name, 32, 0) || !picture.loadFromFile(name))
            return 1;
        sf::RenderWindow window;
        openPeerWindow(window, "bench");
        window.setFramerateLimit(60);

        const SpotList spots = scatter(8, 360.0f, 640.0f);
        std::vector<sf::Sprite> sprites;
        for (std::size_t i = 0; i < spots.x.size(); ++i) {
            sprites.emplace_back(picture);
            // Half of the 32 pixel picture, so setPosition places the centre.
            sprites.back().setOrigin(16.0f, 16.0f);
            // The spots count y upwards, SFML downwards: y = 100 becomes 540.
            sprites.back().setPosition(spots.x[i], 640.0f - spots.y[i]);
        }

        PacingSeries series;
        while (series.frames() < frames) {
            // Warm-up passes draw in full but are not noted in the series.
            if (warmup > 0)
                --warmup;
            else
                series.frameStarted();
            sf::Event event;
            // Events are drained and dropped, so closing the window does not end the run.
            while (window.pollEvent(event)) {
            }
            window.clear();
            for (const sf::Sprite& sprite : sprites)
                window.draw(sprite);
            // The sleep for the frame limit happens in here, so it falls between two
            // frameStarted() calls.
            window.display();
        }
        result = series.json("\"bench\": \"pacing\", \"impl\": \"sfml\"");
    }
    std::printf("%s\n", result.c_str());
    // _Exit does not flush stdio, so the line could be lost without this.
    std::fflush(stdout);
    std::_Exit(0);
}
