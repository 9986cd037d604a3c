#pragma once

#include "plenko/render/blendmode.h"

namespace plenko {

/// The GL blend state one batch is drawn with: what a BlendMode comes to for
/// the picture it blends (straight or premultiplied colours) and the buffer
/// it lands in (the window, or a render target that keeps its alpha).
///
/// The default value is the state the engine's entry sequences set
/// (setTexturedQuadState, beginFlatDraw): blending on, one function,
/// source alpha over. Main thread only, with the context current, for the
/// GL calls.
struct BlendState {
    bool blending = true;
    BlendFactor sourceColor = BlendFactor::SourceAlpha;
    BlendFactor destinationColor = BlendFactor::OneMinusSourceAlpha;
    BlendFactor sourceAlpha = BlendFactor::SourceAlpha;
    BlendFactor destinationAlpha = BlendFactor::OneMinusSourceAlpha;
    /// The fragment's colour is multiplied by its alpha before it is
    /// blended (a second texture stage), for formulas that take the source
    /// colour weighed by its alpha in a product with the destination.
    bool premultiply = false;

    /// `mode` for a picture of straight colours or, when
    /// premultipliedPicture, of colours already multiplied by their alpha.
    /// intoTarget: the alpha channel is blended by its own factors, so a
    /// render target ends up holding colours multiplied by their alpha and
    /// the coverage a picture drawn over it needs.
    static BlendState of(const BlendMode& mode, bool premultipliedPicture, bool intoTarget);
    /// True when a quad's colour (its tint, its opacity in the alpha) is to
    /// be multiplied by its own alpha before it is drawn under `mode`: the
    /// picture's colours are premultiplied, so its fading must scale them.
    static bool scalesColor(const BlendMode& mode, bool premultipliedPicture);

    /// The entry sequences' state (see above).
    bool isEntry() const { return *this == BlendState(); }
    bool sameFactors(const BlendState& other) const
    {
        return sourceColor == other.sourceColor && destinationColor == other.destinationColor &&
               sourceAlpha == other.sourceAlpha && destinationAlpha == other.destinationAlpha;
    }
    bool operator==(const BlendState& other) const
    {
        return blending == other.blending && premultiply == other.premultiply && sameFactors(other);
    }
    bool operator!=(const BlendState& other) const { return !(*this == other); }
};

/// Sets the blend function of `state` (glBlendFunc when the alpha's factors
/// are the colour's, glBlendFuncSeparate otherwise); GL_BLEND is left as it
/// is.
void setBlendFactors(const BlendState& state);

/// Switches the premultiplying stage (texture unit 1: the fragment's colour
/// times its alpha) on or off. It samples a texel of its own, made on first
/// use into `stageTexture` (0 until then; the caller deletes it). Texture
/// unit 0 is active again on return.
void setPremultiplyStage(bool on, unsigned int& stageTexture);

} // namespace plenko
