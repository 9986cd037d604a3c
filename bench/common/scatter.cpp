/*
 * Fills position lists from a generator restarted on each call, so for one window size a smaller
 * count yields a prefix of a larger one.
 */
#include "scatter.h"

#include <cstdint>

namespace {

// A plain 32-bit LCG: identical on every compiler and library, unlike the
// standard distributions.
struct Sequence {
    std::uint32_t state = 20240601u;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, giving values from 0 up to but excluding 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

} // namespace

SpotList scatter(int count, float width, float height)
{
    Sequence sequence;
    SpotList spots;
    spots.x.reserve(static_cast<std::size_t>(count));
    spots.y.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        spots.x.push_back(sequence.next() * width);
        spots.y.push_back(sequence.next() * height);
    }
    return spots;
}

SpotList onWholePixels(SpotList spots)
{
    // The cast drops the fraction: 12.7 becomes 12.
    for (float& x : spots.x)
        x = static_cast<float>(static_cast<int>(x));
    for (float& y : spots.y)
        y = static_cast<float>(static_cast<int>(y));
    return spots;
}
