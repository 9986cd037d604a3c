#pragma once

namespace plenko {

// The fixed-function state engine drawing relies on. Every engine draw sets
// what it uses afresh instead of trusting what the previous draw left, so a
// game's own draw() that leaves GL otherwise (texturing off, another blend
// function, a stray colour or matrix) cannot change how the next sprite,
// label or shape looks. Textured quads go through texturedquad.h; what a
// custom draw() may assume is written in node.h.

/// Both matrices the identity, model-view current: drawing maps window
/// pixels to device coordinates itself.
void loadIdentityMatrices();

/// Identity matrices, texturing off, blending by source alpha, no alpha
/// test: for flat shapes coloured per vertex. End with endFlatDraw().
void beginFlatDraw();

/// Puts back what the engine keeps between draws: texturing on (as the
/// director leaves it for the whole scene), blending off.
void endFlatDraw();

} // namespace plenko
