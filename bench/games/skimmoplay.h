#pragma once

#include "skimmopilot.h"

/// The peer's copy of Skimmo's play rules, step for step as the game's play
/// scene runs them and with the game's own constants: the bird sinks and is
/// lifted, two pairs of pipes scroll and come back on the right with a gap
/// from rand() (never seeded, as in the game), every return scores, and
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

    float _birdX;
    float _birdY;
    skimmopilot::Pair _pairs[2];
    int _score = 0;
    bool _over = false;
};
