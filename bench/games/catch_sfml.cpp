// The catch game on the peer: the same pictures (written by the same code),
// the same play (CatchPlay) and the same picture drawn with sf::Sprite,
// sf::Text, sf::CircleShape and sf::RectangleShape, plus the engine's status
// lines (StatusLines), paced by setFramerateLimit(60). Textures are filtered
// linearly, as the engine's are. Run it in a folder that holds "3.ttf"; it
// writes its pictures into "catch-pictures/" there.
//
//   bench_catch_sfml [--frames 600] [--warmup 30]
#include <SFML/Graphics.hpp>

#include <algorithm>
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
#include "sfmlwindow.h"
#include "statuslines.h"

namespace {

constexpr float kWidth = 360.0f;
constexpr float kHeight = 640.0f;
constexpr float kLifeRadius = 8.0f;

bool loadSmooth(sf::Texture& texture, const std::string& file)
{
    if (!texture.loadFromFile(file))
        return false;
    texture.setSmooth(true);
    return true;
}

// A sprite with its origin in its middle (the engine's default anchor).
sf::Sprite centred(const sf::Texture& texture)
{
    sf::Sprite sprite(texture);
    sprite.setOrigin(static_cast<float>(texture.getSize().x) / 2.0f, static_cast<float>(texture.getSize().y) / 2.0f);
    return sprite;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const int frames = options.integer("--frames", 600);
    int warmup = options.integer("--warmup", 30);
    tuneMalloc(options.has("--glibc-defaults"));

    sf::RenderWindow window;
    openPeerWindow(window, "catch");
    window.setFramerateLimit(60);

    const std::string folder = "catch-pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!writeCatchPictures(folder))
        return 1;
    sf::Texture fruitTextures[CatchPlay::kFruits];
    sf::Texture basketTexture;
    sf::Font font;
    StatusLines status;
    for (int i = 0; i < CatchPlay::kFruits; ++i) {
        if (!loadSmooth(fruitTextures[i], fruitPicture(folder, i)))
            return 1;
    }
    if (!loadSmooth(basketTexture, folder + "/basket.png") || !font.loadFromFile("3.ttf") || !status.load())
        return 1;

    sf::Sprite fruits[CatchPlay::kFruits];
    for (int i = 0; i < CatchPlay::kFruits; ++i)
        fruits[i] = centred(fruitTextures[i]);
    sf::Sprite basket = centred(basketTexture);
    sf::Text score("0", font, 30);
    sf::CircleShape life(kLifeRadius);
    life.setOrigin(kLifeRadius, kLifeRadius);
    life.setFillColor(sf::Color(230, 40, 60));
    sf::RectangleShape flash(sf::Vector2f(kWidth, kHeight));

    CatchPlay play;
    PacingSeries series;
    PlayTrace trace;
    int shownScore = 0;
    sf::Clock frameClock;
    float drawSeconds = 0.0f;
    while (series.frames() < frames) {
        const bool measured = warmup-- <= 0;
        if (measured)
            series.frameStarted();
        const int scoreBefore = play.score();
        play.step();
        if (measured) {
            trace.addFrame();
            for (int i = play.score() - scoreBefore; i > 0; --i)
                trace.addEvent();
            trace.addPosition(play.basketX());
            for (int i = 0; i < CatchPlay::kFruits; ++i) {
                trace.addPosition(play.fruit(i).x);
                trace.addPosition(play.fruit(i).y);
                trace.addPosition(play.fruit(i).rotation);
            }
            trace.addPosition(static_cast<float>(play.lives()));
        }
        if (play.score() != shownScore) {
            shownScore = play.score();
            score.setString(std::to_string(shownScore));
        }

        sf::Event event;
        while (window.pollEvent(event)) {
        }
        const float fps = 1.0f / std::max(frameClock.restart().asSeconds(), 1.0e-6f);
        sf::Clock drawClock;
        window.clear();
        for (int i = 0; i < CatchPlay::kFruits; ++i) {
            const CatchPlay::Fruit& fruit = play.fruit(i);
            fruits[i].setPosition(fruit.x, kHeight - fruit.y);
            // The engine turns counterclockwise with y up; SFML clockwise with y down.
            fruits[i].setRotation(-fruit.rotation);
            window.draw(fruits[i]);
        }
        basket.setPosition(play.basketX(), kHeight - CatchPlay::kBasketY);
        window.draw(basket);
        // The engine's label: anchored at its left edge and vertical middle.
        const sf::FloatRect bounds = score.getLocalBounds();
        score.setOrigin(bounds.left, bounds.top + bounds.height / 2.0f);
        score.setPosition(10.0f, 30.0f);
        window.draw(score);
        for (int i = 0; i < play.lives(); ++i) {
            life.setPosition(kWidth - 20.0f - 22.0f * static_cast<float>(i), 20.0f);
            window.draw(life);
        }
        if (play.flash() > 0) {
            const float opacity = static_cast<float>(play.flash()) / CatchPlay::kFlashFrames;
            flash.setFillColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(96.0f * opacity)));
            window.draw(flash);
        }
        status.update(fps, drawSeconds, CatchPlay::kFruits + 5);
        status.draw(window);
        drawSeconds = drawClock.getElapsedTime().asSeconds();
        window.display();
    }
    const std::string result =
        series.json("\"bench\": \"games\", \"game\": \"catch\", \"impl\": \"sfml\", " + trace.json());
    std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
