#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// The shapes an eased action's progress can follow (Ease). In starts slow
/// and ends fast, Out the other way, InOut slow at both ends. Back pulls
/// back past the start (In) or overshoots the end (Out) before settling;
/// Elastic swings about the start or the end; Bounce bounces off the end.
/// The Rate forms raise the progress to a power (EaseCurve::rate).
enum class Easing {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    RateIn,
    RateOut,
    RateInOut,
};

/// An easing with its rate (the power of the Rate forms; unused by the
/// others).
class PLENKO_API EaseCurve {
public:
    /// The shape.
    Easing easing = Easing::Linear;
    /// The power of the Rate forms.
    float rate = 2.0f;

    /// The eased progress at progress t (0 to 1; clamped): 0 at 0 and 1 at 1
    /// exactly, in between as the easing's formula says, through the
    /// engine's own sine (Math::sin) and a power function of its own made of
    /// plain float arithmetic, so every build computes the same bits.
    float at(float t) const;
};

} // namespace plenko
