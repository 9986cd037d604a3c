#pragma once

namespace plenko {

/// A key of the keyboard, by its place on a US layout (the letter keys are
/// named after what they print there). Keys the engine has no name for
/// arrive as UNKNOWN. X11's headers declare a global KeyCode too: code that
/// includes both says plenko::KeyCode.
enum class KeyCode : int {
    UNKNOWN = 0, ///< any key without a name here; never reported as down by isKeyDown
    SPACE,
    ENTER, ///< the main Enter (Return) key; the keypad's arrives as UNKNOWN
    ESCAPE,
    BACKSPACE,
    TAB,
    LEFT, ///< LEFT, RIGHT, UP, DOWN: the arrow keys
    RIGHT,
    UP,
    DOWN,
    A, ///< A to Z: the letter keys
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    NUM_0, ///< NUM_0 to NUM_9: the digits above the letters; the keypad's arrive as UNKNOWN
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    F1, ///< F1 to F12: the function keys
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    /// Not a key: the number of values above, for tables indexed by key.
    /// Stays last, so a key added above it grows every such table with it.
    KEY_COUNT,
};

} // namespace plenko
