#pragma once

#include <cstdint>

#include "plenko/base/internal/randomgenerator.h"
#include "skimmopilot.h"

/// The seed both programs of the pair start the random numbers from, so the
/// recycled pipes come back at the same heights on both.
constexpr std::uint64_t kPipeSeed = 20240611;

/// The peer's copy of Skimmo's play rules, step for step as the game's play
/// scene runs them and with the game's own constants: the bird sinks and is
/// lifted, two pairs of pipes scroll and come back on the right with a gap
/// from the engine's generator (its header-only core, so the peer does not
/// link the engine) seeded with kPipeSeed, as the engine side seeds the
/// game's numbers, every return scores, and
/// touching a pipe ends the round. Positions are window pixels, y up.
class SkimmoPlay {
public:
    SkimmoPlay();

    /// One frame of play (nothing once the round is over).
    void step();
    /// Lifts the bird, unless the round is over.
    void flap();

    float birdX() const { return _birdX; }
    float birdY() const { return _birdY; }
    const skimmopilot::Pair& pair(int index) const { return _pairs[index]; }
    /// The upper pipe's centre y of a pair.
    float upperY(int index) const;
    int score() const { return _score; }
    bool isOver() const { return _over; }

private:
    void movePair(skimmopilot::Pair& pair);
    void checkCollision(const skimmopilot::Pair& pair);

    plenko::RandomGenerator _random;
    float _birdX;
    float _birdY;
    skimmopilot::Pair _pairs[2];
    int _score = 0;
    bool _over = false;
};
