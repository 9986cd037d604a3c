/*
 * Turns a blend mode into the factors and flags of a BlendState, then into fixed-function GL
 * calls. The state is worked out without touching GL, so states can be compared before anything is
 * set. Applying one takes separate steps: the factors go to the blend function, the premultiply
 * flag to texture unit 1, and neither setter reads the blending flag, which is left to the caller.
 */
#include "plenko/render/internal/blendstate.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace plenko {

namespace {

GLenum glFactor(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the enumerators.
    return GL_ONE;
}

// Blending stays on and premultiply off, as BlendState defaults them; modes that need otherwise
// change the flag afterwards.
BlendState withFactors(BlendFactor colourSource, BlendFactor colourDestination, BlendFactor alphaSource,
                       BlendFactor alphaDestination)
{
    BlendState state;
    state.sourceColor = colourSource;
    state.destinationColor = colourDestination;
    state.sourceAlpha = alphaSource;
    state.destinationAlpha = alphaDestination;
    return state;
}

} // namespace

BlendState BlendState::of(const BlendMode& mode, bool premultipliedPicture, bool intoTarget)
{
    using F = BlendFactor;
    // Inside a target the alpha is what covers the pixels under the target
    // once it is shown (premultiplied, source over): light that adds to
    // what is under covers nothing of it.
    const F over = F::OneMinusSourceAlpha;
    // Premultiplied colours already hold their alpha: weighing them by it again would count an
    // alpha of 0.5 as 0.25.
    const F straight = premultipliedPicture ? F::One : F::SourceAlpha;
    BlendState state;
    switch (mode.kind) {
    case BlendMode::Kind::Normal:
        // In a target, coverage adds up as a + d*(1-a): 0.5 over 0.5 gives 0.75, where a source
        // alpha factor would give only 0.5.
        state = withFactors(straight, over, intoTarget ? F::One : straight, over);
        break;
    case BlendMode::Kind::Additive:
        state = withFactors(straight, F::One, intoTarget ? F::Zero : straight, F::One);
        break;
    case BlendMode::Kind::Multiply:
        // d*(1-a) + (s*a)*d: the source weighed by its alpha times the
        // destination's colour.
        state = withFactors(F::DestinationColor, over, intoTarget ? F::One : F::DestinationColor, over);
        // The source factor is taken by the destination's colour, so the alpha has to be in the
        // source colour beforehand: s 0.8, a 0.5, d 0.5 gives 0.4*0.5 + 0.5*0.5 = 0.45.
        state.premultiply = !premultipliedPicture;
        break;
    case BlendMode::Kind::Screen:
        // d + (s*a)*(1-d).
        state = withFactors(F::OneMinusDestinationColor, F::One, intoTarget ? F::Zero : F::OneMinusDestinationColor,
                            F::One);
        state.premultiply = !premultipliedPicture;
        break;
    case BlendMode::Kind::PremultipliedAlpha:
        state = withFactors(F::One, over, F::One, over);
        break;
    case BlendMode::Kind::Opaque:
        // The factors keep their defaults, so this state differs from the entry state in the
        // blending flag alone.
        state.blending = false;
        break;
    case BlendMode::Kind::Custom:
        // Colour and alpha share the caller's factors, in a target as well; neither flag of the
        // call changes them.
        state = withFactors(mode.source, mode.destination, mode.source, mode.destination);
        break;
    }
    return state;
}

bool BlendState::scalesColor(const BlendMode& mode, bool premultipliedPicture)
{
    // The source factor is One here whatever the picture holds, so a lower opacity dims the colour
    // only if it is multiplied in.
    if (mode.kind == BlendMode::Kind::PremultipliedAlpha)
        return true;
    return premultipliedPicture && mode.kind != BlendMode::Kind::Custom && mode.kind != BlendMode::Kind::Opaque;
}

void setBlendFactors(const BlendState& state)
{
    if (state.sourceAlpha == state.sourceColor && state.destinationAlpha == state.destinationColor) {
        glBlendFunc(glFactor(state.sourceColor), glFactor(state.destinationColor));
        return;
    }
    glBlendFuncSeparate(glFactor(state.sourceColor), glFactor(state.destinationColor), glFactor(state.sourceAlpha),
                        glFactor(state.destinationAlpha));
}

void setPremultiplyStage(bool on, unsigned int& stageTexture)
{
    // The texture calls from here on act on unit 1, which leaves unit 0's binding and environment
    // alone.
    glActiveTexture(GL_TEXTURE1);
    if (!on) {
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    if (stageTexture == 0) {
        // A unit takes part only with a complete texture enabled; this one
        // is never read, only the fragment coming from unit 0.
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &stageTexture);
        glBindTexture(GL_TEXTURE_2D, stageTexture);
        // The default minifying filter needs mipmaps; with level 0 alone the texture would be
        // incomplete and the unit would drop out.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    } else {
        glBindTexture(GL_TEXTURE_2D, stageTexture);
    }
    glEnable(GL_TEXTURE_2D);
    // Colour becomes previous colour times previous alpha, so 0.8 at alpha 0.5 leaves as 0.4.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
    // Alpha passes through unchanged, because the blend's one-minus-source-alpha factor still
    // needs it.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace plenko
