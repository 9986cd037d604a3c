#pragma once

#include <string>

/// Tries every picture, the sprite sheet, every sound and the font that
/// Skimmo uses, through the engine that will use them (so the application
/// must exist). Returns one
/// line naming each file that does not load and what is wrong with it, or
/// "" when all of them load. The pictures that load stay in the texture
/// cache for the scenes. A missing background, for one, would leave the
/// play scene without a surface to click: the game cannot be played, so it
/// must not start.
std::string findUnusableResources();
