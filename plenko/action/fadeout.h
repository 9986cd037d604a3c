#pragma once

#include "plenko/action/fade.h"
#include "plenko/base/export.h"

namespace plenko {

/// Lowers its node's opacity from 1 to 0: each 1/60 s update sets it to
/// 1 - elapsed / duration, and the last one (where the elapsed time reaches
/// the duration) sets exactly 0, so a faded-out node is fully invisible. A
/// duration <= 0 sets opacity 0 at the first update and finishes. Ownership: create() returns an autoreleased action;
/// Node::runAction keeps it. Frame-loop thread only.
class PLENKO_API FadeOut : public Fade {
public:
    /// new FadeOut, autoreleased; duration in seconds.
    static FadeOut* create(float duration);

protected:
    /// Use create(); duration in seconds.
    explicit FadeOut(float duration);
    /// 1 - progress.
    float opacityAt(float progress) const override;
};

} // namespace plenko
