/*
 * Translates GLFW key tokens and modifier masks into the engine's own types, keeping no state.
 * Letters, digits and function keys are mapped by their distance from the start of a run, other
 * keys by a switch. modifiersAfterKey starts from modifiersFromGlfw and then corrects the flag of
 * the key that moved.
 */
#include "plenko/base/internal/window/glfwkeys.h"

#include <GLFW/glfw3.h>

namespace plenko {

namespace {

// GLFW numbers the letters and digits as their ASCII codes, and the
// function keys one after another, in runs that match the runs of the engine's names.
KeyCode offsetFrom(KeyCode first, int steps)
{
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

} // namespace

KeyCode keyCodeFromGlfw(int glfwKey)
{
    // GLFW_KEY_C is two past GLFW_KEY_A, so it gives KeyCode::A plus 2, KeyCode::C. A name
    // inserted inside the engine's run would shift the letters after it.
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
        return offsetFrom(KeyCode::A, glfwKey - GLFW_KEY_A);
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)
        return offsetFrom(KeyCode::NUM_0, glfwKey - GLFW_KEY_0);
    // The range stops at F12 because the engine's next value is KEY_COUNT, which is not a key;
    // GLFW's higher function keys end as UNKNOWN.
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12)
        return offsetFrom(KeyCode::F1, glfwKey - GLFW_KEY_F1);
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

KeyModifiers modifiersFromGlfw(int glfwMods)
{
    KeyModifiers modifiers;
    modifiers.shift = (glfwMods & GLFW_MOD_SHIFT) != 0;
    modifiers.control = (glfwMods & GLFW_MOD_CONTROL) != 0;
    modifiers.alt = (glfwMods & GLFW_MOD_ALT) != 0;
    modifiers.super = (glfwMods & GLFW_MOD_SUPER) != 0;
    return modifiers;
}

KeyModifiers modifiersAfterKey(int glfwMods, int glfwKey, bool pressed)
{
    KeyModifiers modifiers = modifiersFromGlfw(glfwMods);
    // Left Shift pressed with an empty mask gives shift true; released with GLFW_MOD_SHIFT still
    // set, it gives false.
    switch (glfwKey) {
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
        modifiers.shift = pressed;
        break;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
        modifiers.control = pressed;
        break;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
        modifiers.alt = pressed;
        break;
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER:
        modifiers.super = pressed;
        break;
    default:
        break;
    }
    return modifiers;
}

} // namespace plenko
