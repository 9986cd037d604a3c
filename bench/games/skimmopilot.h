#pragma once

// The scripted player of both Skimmo programs. A flap every half second
// cannot hold the bird up (it sinks 90 pixels in that time and a flap lifts
// 50), so the round would end within seconds and the rest of the run would
// show the game-over layer instead of play. The pilot flaps whenever the
// bird has sunk below the middle of the gap it is heading for: the same
// positions give the same flaps on both engines, and the round goes on for
// as long as the run lasts.
namespace skimmopilot {

/// One pair of pipes as the pilot sees it: the pair's x (window pixels) and
/// the lower pipe's centre y (y up).
struct Pair {
    float x;
    float lowerY;
};

/// Whether to flap now, given the bird's position after this frame's step
/// and the two pairs.
bool shouldFlap(float birdX, float birdY, const Pair& first, const Pair& second);

} // namespace skimmopilot
