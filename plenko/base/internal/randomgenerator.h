#pragma once

#include <cmath>
#include <cstdint>

namespace plenko {

// The engine's generator of random numbers, with its own mapping to ranges:
// the standard library's distributions give other numbers on other
// libraries, and a recording must replay anywhere. Header-only and free of
// the rest of the engine, so a program that does not link the library (a
// benchmark's peer of a game) can draw the same numbers. Internal.
//
// xoshiro256** seeded through splitmix64, which spreads any 64-bit seed
// (0 included) over the four words of state.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0) { reseed(seed); }

    // Starts the sequence that seed gives, from its beginning.
    void reseed(std::uint64_t seed)
    {
        std::uint64_t mix = seed;
        for (std::uint64_t& word : _state)
            word = splitMix(mix);
    }

    // The next 64 random bits.
    std::uint64_t next()
    {
        const std::uint64_t result = rotateLeft(_state[1] * 5, 7) * 9;
        const std::uint64_t shifted = _state[1] << 17;
        _state[2] ^= _state[0];
        _state[3] ^= _state[1];
        _state[1] ^= _state[2];
        _state[0] ^= _state[3];
        _state[2] ^= shifted;
        _state[3] = rotateLeft(_state[3], 45);
        return result;
    }

    // A whole number from lo to hi, both included, every one equally likely
    // (multiply and reject, so no value is favoured by a remainder). The
    // bounds are swapped when hi < lo.
    std::int64_t intBetween(std::int64_t lo, std::int64_t hi)
    {
        if (hi < lo) {
            const std::int64_t swapped = lo;
            lo = hi;
            hi = swapped;
        }
        const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
        if (span == UINT64_MAX)
            return static_cast<std::int64_t>(next());
        const std::uint64_t count = span + 1;
        unsigned __int128 product = static_cast<unsigned __int128>(next()) * count;
        auto low = static_cast<std::uint64_t>(product);
        if (low < count) {
            const std::uint64_t threshold = (0 - count) % count;
            while (low < threshold) {
                product = static_cast<unsigned __int128>(next()) * count;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + static_cast<std::uint64_t>(product >> 64));
    }

    // A float from lo up to but never reaching hi (lo when they are equal;
    // the bounds are swapped when hi < lo): 24 random bits, the float's
    // precision.
    float floatBetween(float lo, float hi)
    {
        if (hi < lo) {
            const float swapped = lo;
            lo = hi;
            hi = swapped;
        }
        const float unit = static_cast<float>(next() >> 40) * 0x1.0p-24f;
        const float value = lo + (hi - lo) * unit;
        // Rounding can carry lo + (hi - lo) * unit onto hi itself.
        if (lo != hi && value == hi)
            return std::nextafter(hi, lo);
        return value;
    }

private:
    static std::uint64_t rotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    static std::uint64_t splitMix(std::uint64_t& mix)
    {
        mix += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = mix;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t _state[4];
};

} // namespace plenko
