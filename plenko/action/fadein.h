#pragma once

#include "plenko/action/fade.h"
#include "plenko/base/export.h"

namespace plenko {

/// Raises its node's opacity from 0 towards 1: each 1/60 s update sets it to
/// elapsed / duration. The update that reaches the duration only finishes,
/// so a fade of positive duration never sets exactly 1 (0.5 s ends near
/// 0.9667). A duration <= 0 sets opacity 1 at the first update and finishes.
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
