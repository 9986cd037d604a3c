// The one-sprite program on SFML, the peer of bench_onesprite: a 360 x 640
// window, one picture loaded as a texture (filtered linearly, as the
// engine's are) and drawn as a sprite in the middle of a cleared frame.
// After the first swap it writes "1 <CLOCK_MONOTONIC ns>" to the descriptor
// in PLENKO_PROBE_FD; then it shows the sprite for the rest of the frames.
//
//   bench_onesprite_sfml --picture FILE [--frames 1]
#include <SFML/Graphics.hpp>

#include <cstdio>

#include "firstswap.h"
#include "options.h"
#include "sfmlwindow.h"

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const std::string picture = options.text("--picture", "res/bg_day.png");
    const int frames = options.integer("--frames", 1);
    sf::RenderWindow window;
    openPeerWindow(window, "onesprite");
    window.setFramerateLimit(60);
    sf::Texture texture;
    if (!texture.loadFromFile(picture)) {
        std::fprintf(stderr, "cannot load %s\n", picture.c_str());
        return 1;
    }
    texture.setSmooth(true);
    sf::Sprite sprite(texture);
    const sf::Vector2u size = texture.getSize();
    sprite.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
    sprite.setPosition(180.0f, 320.0f);
    for (int frame = 1; frame <= frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        window.clear();
        window.draw(sprite);
        window.display();
        if (frame == 1)
            reportFirstSwap();
    }
    return 0;
}
