#pragma once

#include <string>

namespace plenko {

// The bitmap font of the status lines and the inspector: 9 x 15 pixels a
// character, written at GL's raster position. Internal; main thread, with
// the context current.

// Starts the font's library once per process (it needs starting before the
// first character); later calls do nothing.
void startBitmapText();
// Writes text from the current raster position on (set with glRasterPos).
void writeBitmapText(const std::string& text);

} // namespace plenko
