// Skimmo's play scene on the peer: what the game's play scene draws, drawn
// with SFML from the same files in the same order, with the same rules
// (SkimmoPlay) and the same scripted pilot. Run it in a folder that holds
// Skimmo's "res/" (with the packed sheet) and "3.ttf".
//
//   bench_skimmo_sfml [--frames 600] [--warmup 30]
//
// The bird and the pipes come from the game's packed sheet through texture
// rectangles, as the engine draws them from one texture; every texture is
// filtered linearly, as the engine's are. The wing sound plays on every flap
// as the game's does (into whatever device OpenAL finds; the launcher picks
// its null output, as it picks SDL's dummy driver for the engine). The
// engine's status lines, which Skimmo shows, are drawn too (StatusLines).
// Frames are paced by setFramerateLimit(60), as in the pacing peer.
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gameconstants.h"
#include "malloctuning.h"
#include "options.h"
#include "pacingseries.h"
#include "playtrace.h"
#include "sfmlwindow.h"
#include "sheetframes.h"
#include "skimmoplay.h"
#include "statuslines.h"

namespace {

constexpr float kHeight = static_cast<float>(skimmo::kWindowHeight);

// A sprite of one sheet frame, its origin in its middle (the engine's
// default anchor).
sf::Sprite frameSprite(const sf::Texture& sheet, const SheetFrames& frames, const char* name)
{
    const SheetFrames::Region& r = frames.region(name);
    sf::Sprite sprite(sheet, sf::IntRect(r.x, r.y, r.width, r.height));
    sprite.setOrigin(static_cast<float>(r.width) / 2.0f, static_cast<float>(r.height) / 2.0f);
    return sprite;
}

// Window pixels with y up (the game's) to SFML's, y down.
sf::Vector2f toWindow(float x, float y)
{
    return {x, kHeight - y};
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const int frames = options.integer("--frames", 600);
    int warmup = options.integer("--warmup", 30);
    tuneMalloc(options.has("--glibc-defaults"));

    sf::RenderWindow window;
    openPeerWindow(window, "skimmo");
    window.setFramerateLimit(60);

    SheetFrames regions;
    sf::Texture background;
    sf::Texture sheet;
    sf::Font font;
    sf::SoundBuffer wing;
    if (!regions.load(skimmo::kSheetFile, {"b1.png", "b2.png", "b3.png", "pipe_down.png", "pipe_up.png"})) {
        std::fprintf(stderr, "%s\n", regions.error().c_str());
        return 1;
    }
    std::string sheetPicture = skimmo::kSheetFile;
    sheetPicture.replace(sheetPicture.size() - 4, 4, "png");
    if (!background.loadFromFile("res/bg_day.png") || !sheet.loadFromFile(sheetPicture) ||
        !font.loadFromFile("3.ttf") || !wing.loadFromFile("res/Wing.wav"))
        return 1;
    background.setSmooth(true);
    sheet.setSmooth(true);
    sf::Sound wingSound(wing);
    StatusLines status;
    if (!status.load())
        return 1;

    sf::Sprite backgroundSprite(background);
    backgroundSprite.setOrigin(static_cast<float>(background.getSize().x) / 2.0f,
                               static_cast<float>(background.getSize().y) / 2.0f);
    backgroundSprite.setScale(skimmo::kBackgroundScale, skimmo::kBackgroundScale);
    backgroundSprite.setPosition(skimmo::kWindowWidth / 2.0f, kHeight / 2.0f);
    sf::Sprite birdFrames[3] = {frameSprite(sheet, regions, "b1.png"), frameSprite(sheet, regions, "b2.png"),
                                frameSprite(sheet, regions, "b3.png")};
    sf::Sprite pipeDown = frameSprite(sheet, regions, "pipe_down.png");
    sf::Sprite pipeUp = frameSprite(sheet, regions, "pipe_up.png");

    // The score's left edge stays where the one-digit label's is, its first
    // digit centred on kScoreX, as in the game.
    sf::Text scoreText("0", font, skimmo::kLabelFontSize);
    const sf::FloatRect firstBounds = scoreText.getLocalBounds();
    const float scoreLeft = skimmo::kScoreX - firstBounds.width / 2.0f;
    int shownScore = 0;

    SkimmoPlay play;
    PacingSeries series;
    PlayTrace trace;
    sf::Clock frameClock;
    float drawSeconds = 0.0f;
    for (long frame = 0; series.frames() < frames; ++frame) {
        const bool measured = warmup-- <= 0;
        if (measured)
            series.frameStarted();
        play.step();
        if (play.isOver()) {
            std::fprintf(stderr, "the pilot lost the round\n");
            return 1;
        }
        if (skimmopilot::shouldFlap(play.birdX(), play.birdY(), play.pair(0), play.pair(1))) {
            play.flap();
            wingSound.play();
            if (measured)
                trace.addEvent();
        }
        if (measured) {
            trace.addFrame();
            trace.addPosition(play.birdY());
            for (int i = 0; i < 2; ++i) {
                trace.addPosition(play.pair(i).x);
                trace.addPosition(play.upperY(i));
                trace.addPosition(play.pair(i).x);
                trace.addPosition(play.pair(i).lowerY);
            }
        }
        if (play.score() != shownScore) {
            shownScore = play.score();
            scoreText.setString(std::to_string(shownScore));
        }

        sf::Event event;
        while (window.pollEvent(event)) {
        }
        const float fps = 1.0f / std::max(frameClock.restart().asSeconds(), 1.0e-6f);
        sf::Clock drawClock;
        window.clear();
        window.draw(backgroundSprite);
        // The game's animation: three frames, each held 0.1 s (six frames).
        sf::Sprite& bird = birdFrames[(frame / 6) % 3];
        bird.setPosition(toWindow(play.birdX(), play.birdY()));
        window.draw(bird);
        for (int i = 0; i < 2; ++i) {
            pipeDown.setPosition(toWindow(play.pair(i).x, play.upperY(i)));
            window.draw(pipeDown);
            pipeUp.setPosition(toWindow(play.pair(i).x, play.pair(i).lowerY));
            window.draw(pipeUp);
        }
        const sf::FloatRect bounds = scoreText.getLocalBounds();
        scoreText.setOrigin(bounds.left, bounds.top + bounds.height / 2.0f);
        scoreText.setPosition(scoreLeft, skimmo::kScoreBelowTop);
        window.draw(scoreText);
        // The lines show the previous frame's draw time, as the engine's do.
        status.update(fps, drawSeconds, 8);
        status.draw(window);
        drawSeconds = drawClock.getElapsedTime().asSeconds();
        window.display();
    }
    const std::string result =
        series.json("\"bench\": \"games\", \"game\": \"skimmo\", \"impl\": \"sfml\", " + trace.json());
    std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
