#include "skimmopilot.h"

#include <initializer_list>

#include "gameconstants.h"

namespace skimmopilot {

namespace {

// Below the gap's middle by more than this: a flap (50 pixels) brings the
// bird back to about the middle, well inside the 180-pixel safe band.
constexpr float kSlack = 25.0f;

} // namespace

bool shouldFlap(float birdX, float birdY, const Pair& first, const Pair& second)
{
    // The pair still ahead of the bird, or level with it, and nearest.
    const float passed = birdX - skimmo::kLevelBand;
    const Pair* next = nullptr;
    for (const Pair* pair : {&first, &second}) {
        if (pair->x >= passed && (!next || pair->x < next->x))
            next = pair;
    }
    if (!next)
        return false;
    const float middle = next->lowerY + (skimmo::kLowestClearance + skimmo::kHighestClearance) / 2.0f;
    return birdY < middle - kSlack;
}

} // namespace skimmopilot
