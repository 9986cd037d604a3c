#pragma once

#include "plenko/base/keycode.h"
#include "plenko/base/keyevent.h"

namespace plenko {

/// The engine's name for a GLFW key token (GLFW_KEY_...); UNKNOWN for keys
/// it has no name for.
KeyCode keyCodeFromGlfw(int glfwKey);

/// The modifier keys in a GLFW modifier mask (GLFW_MOD_...).
KeyModifiers modifiersFromGlfw(int glfwMods);

/// The modifier keys held once glfwKey went down (pressed) or up, given the
/// mask the window system reported with it. That mask is the state before
/// the change, so a modifier key adds or removes itself here.
KeyModifiers modifiersAfterKey(int glfwMods, int glfwKey, bool pressed);

} // namespace plenko
