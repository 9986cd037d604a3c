#pragma once

namespace plenko {

// Makes an OpenGL context current on the calling thread without any window
// or display (EGL on Mesa's surfaceless platform), for code that only needs
// GL state, such as gluScaleImage reading the pixel-store alignment. The
// context lives until the process ends. Returns false, with one line on
// standard error saying which step failed, when there is none to be had.
bool makeSurfacelessContextCurrent();

} // namespace plenko
