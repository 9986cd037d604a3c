#pragma once

#include <GL/gl.h>

namespace plenko {

// How a texture drawn to its very edge (a render target; glyphs, whose
// pages keep gutters) is sampled beyond it: clamped to the texture's
// border, transparent black, which a linear filter blends into the rim.
// WebGL has no border, only the edge texels: there such textures repeat
// their rim instead. Pictures hold a transparent ring and clamp to their
// edge everywhere, so they sample alike in both.
#ifdef __EMSCRIPTEN__
constexpr GLint kBorderWrap = GL_CLAMP_TO_EDGE;
#else
constexpr GLint kBorderWrap = GL_CLAMP;
#endif

} // namespace plenko
