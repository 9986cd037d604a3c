#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"

namespace plenko {

/// What FadeIn and FadeOut share: each 1/60 s update sets the node's opacity
/// for the progress elapsed / duration, and the update on which the elapsed
/// time reaches the duration is the last one and sets the end value itself
/// (progress 1). A duration <= 0 sets the end value at the first update and
/// finishes. A paused fade neither advances nor sets anything. Frame-loop
/// thread only.
class PLENKO_API Fade : public Action {
protected:
    /// duration in seconds.
    explicit Fade(float duration);
    /// One 1/60 s step, as the class comment describes.
    void update() override;
    /// The opacity at progress (0 at the start, 1 at the end).
    virtual float opacityAt(float progress) const = 0;
};

} // namespace plenko
