#pragma once

namespace plenko {

// Whether the application has opened the window (and with it the GL context
// that textures need). Never creates the director. Internal.
bool hasWindow();

// Ends the process with one error line when there is no window yet: pictures
// and glyphs become GL textures, which need the window's context. className
// is what the game was making (Texture2D, Sprite, Text). Internal.
void requireWindow(const char* className);

} // namespace plenko
