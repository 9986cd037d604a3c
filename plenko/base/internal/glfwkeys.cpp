#include "plenko/base/internal/glfwkeys.h"

#include <GLFW/glfw3.h>

namespace plenko {

namespace {

// GLFW numbers the letters and digits as their ASCII codes, in runs that
// match the runs of the engine's names.
KeyCode offsetFrom(KeyCode first, int steps)
{
    // Relies on KeyCode listing each run without gaps in GLFW's order; a name inserted inside a
    // run would shift the keys after it.
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

} // namespace

KeyCode keyCodeFromGlfw(int glfwKey)
{
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
        return offsetFrom(KeyCode::A, glfwKey - GLFW_KEY_A);
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)
        return offsetFrom(KeyCode::NUM_0, glfwKey - GLFW_KEY_0);
    switch (glfwKey) {
    case GLFW_KEY_SPACE:
        return KeyCode::SPACE;
    case GLFW_KEY_ENTER:
        return KeyCode::ENTER;
    case GLFW_KEY_ESCAPE:
        return KeyCode::ESCAPE;
    case GLFW_KEY_BACKSPACE:
        return KeyCode::BACKSPACE;
    case GLFW_KEY_TAB:
        return KeyCode::TAB;
    case GLFW_KEY_LEFT:
        return KeyCode::LEFT;
    case GLFW_KEY_RIGHT:
        return KeyCode::RIGHT;
    case GLFW_KEY_UP:
        return KeyCode::UP;
    case GLFW_KEY_DOWN:
        return KeyCode::DOWN;
    default:
        return KeyCode::UNKNOWN;
    }
}

} // namespace plenko
