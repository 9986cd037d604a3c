#pragma once

#include "plenko/base/keycode.h"

namespace plenko {

/// The engine's name for a GLFW key token (GLFW_KEY_...); UNKNOWN for keys
/// it has no name for.
KeyCode keyCodeFromGlfw(int glfwKey);

} // namespace plenko
