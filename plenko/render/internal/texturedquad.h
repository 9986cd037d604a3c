#pragma once

namespace plenko {

// The GL state every picture of the engine is made and drawn with, in one
// place so that sprites, labels, textures and glyphs cannot drift apart.

/// Sets the sampling of the texture bound to GL_TEXTURE_2D: linear
/// filtering both ways (nearest while setPictureFiltering says so), REPLACE
/// texture environment, and clamped: to the texture's edge when its
/// outermost texels are transparent (`transparentEdge`: a picture's ring,
/// a page's gutters), which filters the pictures' rims against transparency
/// on a software renderer's fast path; otherwise to a transparent border
/// (GL_CLAMP), for a texture drawn to its very edge (a render target).
/// Called once per texture, before its upload.
void setTextureSampling(bool transparentEdge = true);

/// Samples every picture texture (those set up by setTextureSampling and
/// not deleted) and those made later with the nearest texel (true: crisp
/// pixel art, when the picture is scaled up) or with linear filtering (false,
/// as at first).
void setPictureFiltering(bool nearest);
/// True while setPictureFiltering(true) holds.
bool picturesSampledNearest();

/// Deletes the GL texture `textureId` (0 is ignored), drawing first any quad
/// that waits on it in the batcher.
void deleteTextureName(unsigned int textureId);

/// The state textured quads are drawn with in window device coordinates,
/// apart from the alpha test: identity matrices, texturing on with textureId
/// bound, alpha blending, MODULATE so that the current colour (or the
/// corners' colours) scales the texels.
void setTexturedQuadState(unsigned int textureId);

/// Starts one textured quad (glBegin(GL_QUADS)): setTexturedQuadState, and
/// fully transparent texels dropped (alpha test). Give four
/// glTexCoord2f/glVertex2f pairs, then call endTexturedQuad().
void beginTexturedQuad(unsigned int textureId);

/// Ends the quad begun by beginTexturedQuad() and switches blending and the
/// alpha test off again.
void endTexturedQuad();

} // namespace plenko
