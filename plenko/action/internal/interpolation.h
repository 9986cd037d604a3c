#pragma once

namespace plenko {

// The value rule that MoveTo, RotationTo and ScaleTo (and through them the
// By actions) share, for a float or a Vec2. The time rule is
// Action::advance; these say what the node's value becomes on a step.
//
// An action walks a path of its own beside the node's value:
//
//   reached:  from, from + step, from + 2 step, ...      (what this action alone gives)
//   node:     from, ... + step + whatever others add ...
//
// Each ordinary step adds step to the node's current value, so other actions
// and outside changes combine with it; a step that would take reached past
// the end stops it there instead. The last step sets a To action's
// target outright, and a By action's start plus its whole delta plus what
// the node gained from elsewhere on the way (node - reached). Alone, node
// and reached are the same sums in the same order, so a By action lands on
// from + delta exactly.

/// One ordinary step of one component: step on from current, unless the
/// action's own path would pass end there (float steps can add up past
/// it), in which case the path stops at end and the node's value is end
/// plus what it gained from elsewhere. Alone, that is end exactly, and no
/// later step moves it back.
inline float stepOn(float current, float step, float end, float& reached)
{
    const float next = reached + step;
    if ((step > 0.0f && next > end) || (step < 0.0f && next < end)) {
        const float value = end + (current - reached);
        reached = end;
        return value;
    }
    reached = next;
    return current + step;
}

/// The same, component by component.
template <typename Vector>
Vector stepOn(const Vector& current, const Vector& step, const Vector& end, Vector& reached)
{
    return Vector(stepOn(current.x, step.x, end.x, reached.x), stepOn(current.y, step.y, end.y, reached.y));
}

/// The first update's set-up, from the node's current value. A To action
/// (relative false) holds its target in end and gets its per-update step
/// here; a By action holds its delta in end, which becomes from + delta,
/// and keeps the step its constructor computed.
template <typename Value>
void beginInterpolation(const Value& from, float duration, bool relative, Value& step, Value& end, Value& reached)
{
    if (relative)
        end = from + end;
    else if (duration > 0.0f)
        step = (end - from) / (60.0f * duration);
    reached = from;
}

/// The node's value after an eased update: the action's own path is at
/// origin + (end - origin) * progress (the eased progress, which may pass 1
/// on the way for the easings that overshoot), and the node moves by what
/// the path moved; the last update lands as interpolate's does.
template <typename Value>
Value interpolateEased(const Value& current, bool last, bool relative, const Value& origin, const Value& end,
                       float progress, Value& reached)
{
    if (last)
        return relative ? end + (current - reached) : end;
    const Value path = origin + (end - origin) * progress;
    const Value value = current + (path - reached);
    reached = path;
    return value;
}

/// The node's value after this update, given its current value: one step
/// on (never past the end), or on the last update the end value as
/// described above.
template <typename Value>
Value interpolate(const Value& current, bool last, bool relative, const Value& step, const Value& end, Value& reached)
{
    if (!last)
        return stepOn(current, step, end, reached);
    return relative ? end + (current - reached) : end;
}

} // namespace plenko
