#pragma once

namespace plenko {

/// A key of the keyboard, by its place on a US layout (the letter keys are
/// named after what they print there). Keys the engine has no name for
/// arrive as UNKNOWN. X11's headers declare a global KeyCode too: code that
/// includes both says plenko::KeyCode.
enum class KeyCode : int {
    UNKNOWN = 0,
    SPACE,
    ENTER,
    ESCAPE,
    BACKSPACE,
    TAB,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    A,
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
    NUM_0,
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
};

} // namespace plenko
