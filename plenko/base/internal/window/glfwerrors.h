#pragma once

// base/internal/window/ holds the window system's side of the view, used by
// GLView alone: GLFW's error callback (here), its key tables (glfwkeys),
// the pointer shapes (cursors) and the letterbox arithmetic (letterbox).

namespace plenko {

/// GLFW's error callback: writes each error's text and a line end to
/// standard output, or holds it back while holdGlfwErrors() is in force.
void reportGlfwError(int code, const char* description);

/// From now on GLFW's errors are kept instead of written: while the window
/// is being made, an error may be the reason it cannot be, and then it
/// belongs in the one line that ends the run.
void holdGlfwErrors();

/// Writes the errors held back (the window was made after all) and goes
/// back to writing each as it comes.
void releaseGlfwErrors();

/// Ends the process with status 1 after one line on standard error: what
/// failed, the display asked for (or that none is set) and GLFW's last
/// error text. For a run that cannot have a window at all.
[[noreturn]] void exitWithoutWindow(const char* what);

} // namespace plenko
