#include "plenko/action/easing.h"

#include <algorithm>
#include <cmath>

#include "plenko/base/math.h"

namespace plenko {

namespace {

// 2^x by plain float arithmetic: the whole part as an exponent, the rest
// through a polynomial (within a few units in the last place on [0, 1)).
// The standard library's exp2 may differ in its last bit from one system's
// library to another's; an eased action must not.
float exp2Own(float x)
{
    const float whole = std::floor(x);
    const float f = x - whole;
    // Taylor terms of e^(f ln 2), Horner form.
    const float l = 0.693147182f;
    float p =
        1.0f +
        f * l *
            (1.0f +
             f * l *
                 (0.5f + f * l *
                             (0.166666672f +
                              f * l *
                                  (0.0416666679f +
                                   f * l * (0.00833333377f + f * l * (0.00138888892f + f * l * 0.000198412701f))))));
    return std::ldexp(p, static_cast<int>(whole));
}

// log2 of x > 0 by the same means: the exponent, and a series of the
// mantissa around 1.
float log2Own(float x)
{
    int exponent = 0;
    float m = std::frexp(x, &exponent); // x = m 2^e, m in [0.5, 1)
    m *= 2.0f;
    --exponent;
    // ln(m) = 2 atanh((m - 1) / (m + 1)), a short odd series.
    const float s = (m - 1.0f) / (m + 1.0f);
    const float s2 = s * s;
    const float ln = 2.0f * s * (1.0f + s2 * (1.0f / 3 + s2 * (1.0f / 5 + s2 * (1.0f / 7 + s2 * (1.0f / 9)))));
    return static_cast<float>(exponent) + ln * 1.44269502f;
}

float powOwn(float base, float power)
{
    if (base <= 0.0f)
        return 0.0f;
    return exp2Own(power * log2Own(base));
}

float bounceOut(float t)
{
    const float n = 7.5625f;
    const float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float curveAt(Easing easing, float rate, float t)
{
    switch (easing) {
    case Easing::Linear:
        return t;
    case Easing::SineIn:
        return 1.0f - Math::cos(90.0f * t);
    case Easing::SineOut:
        return Math::sin(90.0f * t);
    case Easing::SineInOut:
        return (1.0f - Math::cos(180.0f * t)) / 2.0f;
    case Easing::QuadIn:
        return t * t;
    case Easing::QuadOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Easing::QuadInOut:
        return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
    case Easing::CubicIn:
        return t * t * t;
    case Easing::CubicOut:
        return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Easing::CubicInOut: {
        const float u = 2.0f - 2.0f * t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - u * u * u / 2.0f;
    }
    case Easing::BackIn:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Easing::BackOut: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Easing::BackInOut: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Easing::ElasticIn:
        return -exp2Own(10.0f * t - 10.0f) * Math::sin((10.0f * t - 10.75f) * 120.0f);
    case Easing::ElasticOut:
        return exp2Own(-10.0f * t) * Math::sin((10.0f * t - 0.75f) * 120.0f) + 1.0f;
    case Easing::ElasticInOut:
        if (t < 0.5f)
            return -(exp2Own(20.0f * t - 10.0f) * Math::sin((20.0f * t - 11.125f) * 80.0f)) / 2.0f;
        return exp2Own(-20.0f * t + 10.0f) * Math::sin((20.0f * t - 11.125f) * 80.0f) / 2.0f + 1.0f;
    case Easing::BounceIn:
        return 1.0f - bounceOut(1.0f - t);
    case Easing::BounceOut:
        return bounceOut(t);
    case Easing::BounceInOut:
        return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    case Easing::RateIn:
        return powOwn(t, rate);
    case Easing::RateOut:
        return 1.0f - powOwn(1.0f - t, rate);
    case Easing::RateInOut:
        return t < 0.5f ? powOwn(2.0f * t, rate) / 2.0f : 1.0f - powOwn(2.0f - 2.0f * t, rate) / 2.0f;
    }
    return t;
}

} // namespace

float EaseCurve::at(float t) const
{
    // The ends are exact whatever rounding the formulas have there.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return curveAt(easing, rate, t);
}

} // namespace plenko
