#pragma once

namespace plenko {

// The GL state every picture of the engine is made and drawn with, in one
// place so that sprites, labels, textures and glyphs cannot drift apart.

/// Sets the sampling of the texture bound to GL_TEXTURE_2D: linear
/// filtering both ways, clamped at the edges, REPLACE texture environment.
/// Called once per texture, before its upload.
void setTextureSampling();

/// Starts one textured quad (glBegin(GL_QUADS)) drawn in window device
/// coordinates: identity matrices, texturing on with textureId bound, alpha blending, fully
/// transparent texels dropped (alpha test), MODULATE so that the current
/// colour, which the caller sets, scales the texels. Give four
/// glTexCoord2f/glVertex2f pairs, then call endTexturedQuad().
void beginTexturedQuad(unsigned int textureId);

/// Ends the quad begun by beginTexturedQuad() and switches blending and the
/// alpha test off again.
void endTexturedQuad();

} // namespace plenko
