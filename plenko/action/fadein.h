#pragma once

#include "plenko/action/fade.h"
#include "plenko/base/export.h"

namespace plenko {

/// Raises its node's opacity from 0 to 1: each 1/60 s update sets it to
/// elapsed / duration, and the last one (where the elapsed time reaches the
/// duration) sets exactly 1 (0.5 s: 1/30, 2/30, ... on updates 1 to 29, then
/// 1 on the 30th). A duration <= 0 sets opacity 1 at the first update and
/// finishes.
/// Ownership: create() returns an autoreleased action; Node::runAction
/// keeps it. Frame-loop thread only.
class PLENKO_API FadeIn : public Fade {
public:
    /// new FadeIn, autoreleased; duration in seconds.
    static FadeIn* create(float duration);

protected:
    /// Use create(); duration in seconds.
    explicit FadeIn(float duration);
    /// progress itself.
    float opacityAt(float progress) const override;
};

} // namespace plenko
