/*
 * Runs the play as plain numbers, without drawing. step() sinks the bird and moves both pairs
 * before either is checked, so collisions are judged on this frame's positions; once
 * checkCollision() sets _over, step() and flap() change nothing.
 */
#include "skimmoplay.h"

#include <cmath>

#include "gameconstants.h"

using namespace skimmo;

SkimmoPlay::SkimmoPlay()
    : _random(kPipeSeed), _birdX(kWindowWidth / 2.0f - 100.0f),
      _birdY(kWindowHeight / 2.0f + 100.0f), _pairs{{400.0f, 0.0f}, {650.0f, 0.0f}}
{
}

void SkimmoPlay::step()
{
    if (_over || _birdY < 0.0f)
        return;
    _birdY -= kSinkPerFrame;
    movePair(_pairs[0]);
    movePair(_pairs[1]);
    checkCollision(_pairs[0]);
    checkCollision(_pairs[1]);
}

void SkimmoPlay::flap()
{
    if (!_over)
        _birdY += kFlapLift;
}

float SkimmoPlay::upperY(int index) const
{
    return _pairs[index].lowerY + kPairGap;
}

void SkimmoPlay::movePair(skimmopilot::Pair& pair)
{
    pair.x -= kScrollPerFrame;
    if (pair.x < kLeftScreenX) {
        // One draw per return, the first pair moving before the second, keeps the heights in the
        // seed's sequence.
        pair.x = kRecycleX;
        // As the game's plenko::randomInt(0, kGapRange - 1) draws it.
        pair.lowerY = static_cast<float>(_random.intBetween(0, kGapRange - 1));
        ++_score;
    }
}

void SkimmoPlay::checkCollision(const skimmopilot::Pair& pair)
{
    if (_over || std::fabs(pair.x - _birdX) >= kLevelBand)
        return;
    // A clearance equal to either limit still passes.
    const float clearance = _birdY - pair.lowerY;
    if (clearance < kLowestClearance || clearance > kHighestClearance)
        _over = true;
}
