#pragma once

#include <GL/gl.h>

namespace plenko {

// How a picture's texture is sampled beyond its edge. The desktop clamps to
// the texture's border, transparent black, which a linear filter blends
// into the picture's rim; WebGL has no border, only the edge texels (and
// with repeat, its other choice, a texture whose sides are not powers of
// two draws black).
#ifdef __EMSCRIPTEN__
constexpr GLint kPictureEdgeWrap = GL_CLAMP_TO_EDGE;
#else
constexpr GLint kPictureEdgeWrap = GL_CLAMP;
#endif

} // namespace plenko
