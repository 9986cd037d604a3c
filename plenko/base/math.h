#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Static math helpers: a table sine and cosine in degrees (18000 entries of
/// the first quadrant in 0.005 degree steps, cached in "sin.dat" in the
/// writable folder, see WritablePath), the rectangle hit tests, and a
/// fixed window-to-GL conversion. Frame-loop thread only.
class PLENKO_API Math {
public:
    /// Table sine of an angle in degrees: angles in [0, 360) are truncated to
    /// the 0.005 degree step below; others are first rounded to the nearest
    /// step and wrapped. No interpolation. NaN gives 0. The first call loads
    /// the table (from "sin.dat", or computes it and writes that file).
    static float sin(const float& degrees);
    /// sin(degrees + 90).
    static float cos(const float& degrees) { return sin(degrees + 90.0f); }
    /// min <= point <= max on both axes, edges included.
    static bool isInRect(const Vec2& min, const Vec2& max, const Vec2& point);
    /// The rectangle innerMin..innerMax lies inside outerMin..outerMax.
    static bool isInRect(const Vec2& outerMin, const Vec2& outerMax, const Vec2& innerMin, const Vec2& innerMax);
    /// Hit test of a node rectangle: lower-left = position - size * anchor.
    static bool isInUI(const Vec2& position, const Vec2& size, const Vec2& anchor, const Vec2& point);
    /// (p.x / 600 - 1, p.y / 600 - 1), whatever the window size.
    static Vec2 convertToGL(const Vec2& point);

private:
    PLENKO_TEST_ACCESS

    /// The whole lookup, loading the table first when it is not loaded yet;
    /// also the answer for angles the inline path leaves to it.
    static float sinLookup(const float& degrees);

    /// Entry i is sin(i x 0.005 degrees); all 0 until the first lookup.
    static float s_sintable[18000];
    /// 0 until the table is loaded, then 2^31: the inline path takes angles
    /// whose doubled step count lies below it, so one comparison covers both
    /// "loaded" and "fits a 32-bit integer".
    static float s_inlinelimit;
};

// Node transforms and sprite drawing call the sine a few times per sprite, so
// the loaded-table case is inline and free of data-dependent branches; its
// results are those of sinLookup to the bit.
//
// With h the angle in table steps (x = degrees * 200) truncated when x lies
// in [0, 72000) and rounded half away from zero otherwise, and m = |h|:
//
//   half turn  t = m / 36000 (sign: odd half turns are negative)
//   mirror     i = 18000 - |m mod 36000 - 18000|   (0 <= i <= 18000)
//   value      i == 18000 ? 1 : table[i], negated for odd t and for h < 0
//
// except that entry 0 keeps the half turn's sign only: the wrapped lookup
// gives +0 at -360 degrees and -0 at -180 degrees.
inline float Math::sin(const float& degrees)
{
    // Twice the step count: trunc(2x) holds both the step below x and the
    // half step that rounding to nearest needs.
    const float twice = degrees * 400.0f;
    const float size = std::fabs(twice);
    if (!(size < s_inlinelimit))
        return sinLookup(degrees); // not loaded yet, beyond 32 bits, NaN
    std::uint32_t twiceBits;
    std::memcpy(&twiceBits, &twice, sizeof twiceBits);
    const std::uint32_t negative = twiceBits >> 31;
    const std::uint32_t halfSteps = static_cast<std::uint32_t>(static_cast<std::int32_t>(size));
    const std::uint32_t rounds = negative | (halfSteps >= 144000u ? 1u : 0u);
    const std::uint32_t steps = (halfSteps + rounds) >> 1;

    const std::uint32_t halfTurns = steps / 36000u;
    const std::int32_t fromQuarter = static_cast<std::int32_t>(steps - halfTurns * 36000u) - 18000;
    const std::uint32_t index = 18000u - static_cast<std::uint32_t>(fromQuarter < 0 ? -fromQuarter : fromQuarter);

    std::uint32_t sign = halfTurns << 31;
    float value;
    if (index - 1u < 17999u) {
        value = s_sintable[index];
        sign ^= negative << 31;
    } else if (index != 0) {
        value = 1.0f;
        sign ^= negative << 31;
    } else {
        value = s_sintable[0];
    }
    std::uint32_t valueBits;
    std::memcpy(&valueBits, &value, sizeof valueBits);
    valueBits ^= sign;
    std::memcpy(&value, &valueBits, sizeof value);
    return value;
}

} // namespace plenko
