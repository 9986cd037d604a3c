// The peer of the start-up and memory figures: an SFML program that opens a
// 360 x 640 window and swaps, once or for a number of frames at 60 per
// second. After the first swap it writes "1 <CLOCK_MONOTONIC ns>" to the
// descriptor in PLENKO_PROBE_FD, as the probe does for Skimmo.
//
//   bench_sfml_window [--frames 1]
#include <SFML/Graphics.hpp>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "options.h"
#include "sfmlwindow.h"

namespace {

void reportFirstSwap()
{
    const char* fd = std::getenv("PLENKO_PROBE_FD");
    if (!fd)
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "1 %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<std::size_t>(length)) < 0)
        std::_Exit(3);
}

} // namespace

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
