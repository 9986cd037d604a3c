// The peer of the start-up and memory figures: an SFML program that opens a
// 360 x 640 window and swaps, once or for a number of frames at 60 per
// second. After the first swap it writes "1 <CLOCK_MONOTONIC ns>" to the
// descriptor in PLENKO_PROBE_FD, as the probe does for Skimmo.
//
//   bench_sfml_window [--frames 1]
#include <SFML/Graphics.hpp>

#include "firstswap.h"
#include "options.h"
#include "sfmlwindow.h"

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const int frames = options.integer("--frames", 1);
    sf::RenderWindow window;
    openPeerWindow(window, "bench");
    window.setFramerateLimit(60);
    for (int frame = 1; frame <= frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        window.clear();
        window.display();
        if (frame == 1)
            reportFirstSwap();
    }
    return 0;
}
