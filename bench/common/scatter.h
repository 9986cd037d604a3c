#pragma once

#include <vector>

// The fixed pseudo-random sprite positions shared by the engine, the floor
// and the peer programs: the same seed gives the same quads everywhere.
struct SpotList {
    std::vector<float> x;
    std::vector<float> y;
};

/// count positions, uniform over a width x height window (pixels, origin
/// bottom-left), from a fixed linear congruential sequence.
SpotList scatter(int count, float width, float height);

/// The same positions moved down to whole pixels: even-sized pictures
/// placed by their centre there show one texel per pixel on whole pixels.
SpotList onWholePixels(SpotList spots);
